#pragma once
// The About box: the maker and the program, the client's and the server's versions, the credits
// and the plug-ins loaded in this run.
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace ormel::client {

class TAboutFrm : public QDialog {
public:
    // AServerVersion: the server's version text; it raises when the server does not answer.
    TAboutFrm(std::function<QString()> AServerVersion, QWidget* AOwner = nullptr);

    QLabel* CompanyNameLabel;
    QLabel* AppNameLabel;
    QLabel* KlientVerNumLabel;
    QLabel* ServerVerNumLabel;
    QLabel* AboutAppOtherInfoAfterVersionLabel;
    QPlainTextEdit* AboutMemo;
    QListWidget* cxListView1;

    // The details of the plug-in on the line (none selected: nothing).
    void ShowPluginInfo();
    // What the details box says of a plug-in.
    static QString PluginInfoText(const QString& AName, const QString& ADesc, const QString& AAuthor, const QString& AVersion);
};

// The client's line: "клиент - версия <version> от <build date>, <release>".
QString KlientVersionText();
// The credits with the constant CustomAbout: in front of them, or alone for the department 115.
QString AboutCreditsText(const QString& ACustomAbout, int AVelkoID);

} // namespace ormel::client
