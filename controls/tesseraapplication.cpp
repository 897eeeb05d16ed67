#include <tessera/tesseraapplication.h>

#include <QMessageBox>
#include <exception>

namespace tessera {

TesseraApplication::TesseraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool TesseraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(UnknownErrorMessage);
    }
    return false;
}

void TesseraApplication::ShowException(const QString &message)
{
    if (m_showingException)
        return;
    m_showingException = true;
    QMessageBox box(QMessageBox::Critical, applicationDisplayName(), message, QMessageBox::Ok);
    box.exec();
    m_showingException = false;
}

} // namespace tessera
