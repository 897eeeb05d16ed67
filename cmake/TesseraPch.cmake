# Precompiled headers (TESSERA_PCH). Qt's and GoogleTest's headers take most
# of the time a source of ours takes to compile; precompiled, they are parsed
# once per target instead of once per source. Only targets of several sources
# get a header of their own; the single-source tests of the core share one.
# A target can use another's header only with the same flags and at least
# the same macros (-D) defined alike: else GCC warns (-Winvalid-pch) and
# compiles without it.
#
# The precompiled headers are not byte-for-byte the same from one build to
# the next, so ccache cannot share the objects made with them between build
# folders; within a folder it caches them when its sloppiness allows
# (pch_defines,time_macros, as scripts/test.sh sets for its sanitizer build).

set(tessera_pch_std <algorithm> <functional> <map> <memory> <string> <string_view> <vector>)
set(tessera_pch_sql <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString> <QStringList>
    <QVariant>)
set(tessera_pch_widgets <QAction> <QApplication> <QComboBox> <QDialog> <QHBoxLayout>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QPointer> <QPushButton>
    <QTimer> <QVBoxLayout> <QWidget>)
set(tessera_pch_gtest <gtest/gtest.h>)
set(tessera_pch_qtest <QSignalSpy> <QTest>)

# tessera_pch(<target> <header>...): <target> precompiles the headers, if it
# is built at all.
function(tessera_pch target)
  if(TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tessera_pch_reuse(<donor> <target>...): the targets use the donor's header.
function(tessera_pch_reuse donor)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target} AND TARGET ${donor})
      target_precompile_headers(${target} REUSE_FROM ${donor})
    endif()
  endforeach()
endfunction()

tessera_pch(tessera_structure ${tessera_pch_std})
tessera_pch(tessera_query ${tessera_pch_std})
tessera_pch(tessera_database ${tessera_pch_std} ${tessera_pch_sql})
tessera_pch(tessera_controls ${tessera_pch_std} ${tessera_pch_widgets})
tessera_pch(tessera_querypanel ${tessera_pch_std} ${tessera_pch_widgets})
tessera_pch(tessera_editor ${tessera_pch_std} ${tessera_pch_widgets} ${tessera_pch_sql})
tessera_pch(tessera_bench ${tessera_pch_std} ${tessera_pch_widgets} ${tessera_pch_sql})

if(TARGET test_querymodel)
  tessera_pch(test_querymodel ${tessera_pch_std} ${tessera_pch_gtest})
  get_property(core_tests DIRECTORY ${PROJECT_SOURCE_DIR}/tests/query PROPERTY BUILDSYSTEM_TARGETS)
  get_property(more DIRECTORY ${PROJECT_SOURCE_DIR}/tests/structure PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND core_tests ${more} test_tesserasql)
  list(REMOVE_ITEM core_tests test_querymodel)
  tessera_pch_reuse(test_querymodel ${core_tests})
endif()
tessera_pch(test_database ${tessera_pch_std} ${tessera_pch_sql} ${tessera_pch_gtest})
tessera_pch_reuse(test_database test_runquery)
tessera_pch(test_querypanel ${tessera_pch_std} ${tessera_pch_widgets} ${tessera_pch_gtest}
            ${tessera_pch_qtest})
tessera_pch(test_editor ${tessera_pch_std} ${tessera_pch_widgets} ${tessera_pch_sql}
            ${tessera_pch_gtest} ${tessera_pch_qtest})
tessera_pch(tessera_bench_tests ${tessera_pch_std} ${tessera_pch_widgets} ${tessera_pch_sql}
            ${tessera_pch_gtest} ${tessera_pch_qtest})
