/*
 * Builds a calendar dialog whose QCalendarWidget holds the one date, with a year spin box and a
 * month combo box acting as its navigation bar. Changes from the year box, the month list and the
 * grid's page turns all go through MoveTo, which keeps the day of month and clips it to the target
 * month's length. Selection changes in the grid flow back to the year box and month list.
 * Activating a day accepts the dialog.
 */
#include "datedialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tessera {

TDateDialog::TDateDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DateDialog"));
    setWindowTitle(tr("Calendar"));

    m_seYear = new QSpinBox(this);
    m_seYear->setObjectName(QStringLiteral("seYear"));
    m_seYear->setRange(MinYear, MaxYear);
    // A year is applied once typed in full (Enter, or leaving the box), not
    // digit by digit: typing 1995 would otherwise pass through the years 1,
    // 19 and 199.
    m_seYear->setKeyboardTracking(false);
    m_seYear->setAccelerated(true);

    m_cbMonth = new QComboBox(this);
    m_cbMonth->setObjectName(QStringLiteral("cbMonth"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // Days outside the years the spin box allows cannot be selected.
    m_calendar->setDateRange(QDate(MinYear, 1, 1), QDate(MaxYear, 12, 31));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The year box and the month list are the navigation.
    m_calendar->setNavigationBarVisible(false);

    m_bbOk = new QPushButton(tr("OK"), this);
    m_bbOk->setObjectName(QStringLiteral("bbOk"));
    m_bbOk->setDefault(true);
    m_bbCancel = new QPushButton(tr("Cancel"), this);
    m_bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_seYear);
    top->addWidget(m_cbMonth, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_bbOk);
    bottom->addWidget(m_bbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_calendar, 1);
    layout->addLayout(bottom);

    // Filled before the signals are connected, so adding the month names fires no cbMonthChange.
    FormCreate();

    connect(m_seYear, &QSpinBox::valueChanged, this, &TDateDialog::seYearChange);
    // A year typed in full shows at once; Enter is not needed to see it.
    connect(m_seYear, &QSpinBox::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const int year = text.trimmed().toInt(&ok);
        // Only four-digit text counts: typing 1995 moves at the last digit while 1, 19 and 199
        // wait; years below 1000 still need Enter or leaving the box.
        if (ok && text.trimmed().size() == 4 && year >= MinYear && year <= MaxYear
            && year != GetDate().year())
            MoveTo(year, GetDate().month());
    });
    connect(m_cbMonth, &QComboBox::currentIndexChanged, this, &TDateDialog::cbMonthChange);
    connect(m_calendar, &QCalendarWidget::activated, this, &TDateDialog::Calendar1DblClick);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &TDateDialog::CalendarSelectionChanged);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            &TDateDialog::CalendarPageChanged);
    connect(m_bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the connections: setting the year box and month list fires their handlers, which
    // move the grid toward the same date.
    SetDate(QDate::currentDate());
    // At least 383 by 254 pixels, larger if the layout asks for more.
    resize(std::max(383, sizeHint().width()), std::max(254, sizeHint().height()));
}

void TDateDialog::FormCreate()
{
    // Clearing first makes a second call replace the names rather than append to them.
    m_cbMonth->clear();
    const QLocale locale;
    // The form of a name standing alone, as a list shows it (in several
    // languages the name inside a date is declined).
    for (int month = 1; month <= 12; ++month)
        m_cbMonth->addItem(locale.standaloneMonthName(month, QLocale::LongFormat));
}

void TDateDialog::SetDate(const QDate &date)
{
    const QDate shown = date.isValid() ? date : QDate::currentDate();
    m_seYear->setValue(shown.year());
    m_cbMonth->setCurrentIndex(shown.month() - 1);
    m_calendar->setSelectedDate(shown);
}

QDate TDateDialog::GetDate() const
{
    return m_calendar->selectedDate();
}

void TDateDialog::seYearChange(int year)
{
    MoveTo(year, GetDate().month());
}

void TDateDialog::cbMonthChange(int index)
{
    // The list sends -1 when it is cleared; that moves nothing.
    if (index >= 0)
        MoveTo(GetDate().year(), index + 1);
}

void TDateDialog::Calendar1DblClick()
{
    accept();
}

void TDateDialog::CalendarSelectionChanged()
{
    const QDate date = GetDate();
    // Setting the year box runs seYearChange and MoveTo, but with the grid's own year and month
    // the target equals the current date, so only the page is set and the selection stays.
    m_seYear->setValue(date.year());
    m_cbMonth->setCurrentIndex(date.month() - 1);
}

void TDateDialog::CalendarPageChanged(int year, int month)
{
    MoveTo(year, month);
}

void TDateDialog::MoveTo(int year, int month)
{
    const QDate current = GetDate();
    // Day 1 checks the year and month alone; an invalid combination moves nothing.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    // Clips the day: 31 March moved to February 2023 becomes 28 February, and to February 2024
    // becomes 29 February.
    const QDate target(year, month, std::min(current.day(), first.daysInMonth()));
    // Selecting an unchanged date emits nothing, so the page is turned directly instead; either
    // way the grid shows the target month.
    if (target != current)
        m_calendar->setSelectedDate(target);
    else
        m_calendar->setCurrentPage(year, month);
}

} // namespace tessera
