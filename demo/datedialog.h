#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tessera {

// Picks a day: a year box and a month list above a month grid whose weeks
// start on Sunday. The grid holds the date; the year box and the month list
// follow it and move it. A double click on a day accepts the dialog.
//
// The years run from 1 to 9999, the range in which query files keep dates.
class TDateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TDateDialog(QWidget *parent = nullptr);

    // Shows the date; an invalid date shows today.
    void SetDate(const QDate &date);
    QDate GetDate() const;

    static constexpr int MinYear = 1;
    static constexpr int MaxYear = 9999;

private:
    void FormCreate();
    void seYearChange(int year);
    void cbMonthChange(int index);
    void Calendar1DblClick();
    // The grid moved by itself (keys, the mouse wheel): the year box and the
    // month list follow, and a page turned without a pick keeps the day.
    void CalendarSelectionChanged();
    void CalendarPageChanged(int year, int month);
    // The day of the grid's date moved to the given year and month, cut to
    // the month's length.
    void MoveTo(int year, int month);

    QSpinBox *m_seYear = nullptr; // Children of the dialog.
    QComboBox *m_cbMonth = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_bbOk = nullptr;
    QPushButton *m_bbCancel = nullptr;
};

} // namespace tessera
