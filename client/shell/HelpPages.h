#pragma once
// The pages of the client's help file the client reads itself: the change logs, from which it
// announces a new version once, and the advice pages with the tips of the day; and the help window
// that shows a topic of the file.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;

namespace ormel::client {

struct THelpEntry {
    QString Path; // without the leading "/"
    bool Folder = false;
    int Num = 0;
};

// The help file's entries and their texts.
class IHelpArchive {
public:
    virtual ~IHelpArchive() = default;
    virtual std::vector<THelpEntry> Entries() = 0;
    virtual QString Read(int ANum) = 0; // empty for an entry that cannot be read
};
// The compiled help file (chmlib); null when it cannot be opened.
std::unique_ptr<IHelpArchive> OpenHelpFile(const QString& AFileName);
// The help file of the program ("Help/MainHelp.chm" in its folder).
QString HelpFileName();

// The help texts.
QString DecodeHelpText(const QString& AText);
QString StripHtml(const QString& AText);
QString GetFirstLinkTarget(const QString& AText);

struct TAdviceRecord {
    QString Title;
    QString Content;
    QString MoreLink;
    bool Showed = false;
};
// The tips of an advice page: the cells of the "TOGGLE" blocks between the two markers.
std::vector<TAdviceRecord> LoadAdvices(const QString& APage);

// The newest change log: its path and entry number (empty path when there is none). Versions compare
// as numbers, so 2.10 is newer than 2.9.
THelpEntry NewestChangeLog(const std::vector<THelpEntry>& AEntries);
// "changelog_v2_10.htm" gives "2.10".
QString ChangeLogVersion(const QString& APath);
// The description meta tag of a page, decoded.
QString ChangeLogDescription(const QString& APage);
QString NewVersionNoticeText(const QString& AVersion, const QString& ADescription);

// What the notices show: the task dialog (answer 1 "Подробнее...", 2 "В следующий раз", 3 "Закрыть"),
// a help topic, and a tip's window (answer: "Следующий >" or not, with "Показывать при запуске").
struct THelpUI {
    std::function<int(const QString& ATitle, const QString& AText)> NewVersionDialog;
    std::function<void(const QString& ATopic)> ShowTopic;
    // Shows the tip; True for the next one. AShowOnStartup comes back as the box was left.
    std::function<bool(const TAdviceRecord& ATip, bool& AShowOnStartup)> ShowTip;
    std::function<void(const QString& AText)> Warning;
};
THelpUI& HelpUI();

// The new-version notice; True when its dialog was shown.
bool ShowNewVersionNotice(IHelpArchive& AArchive);
// At start: the new-version notice, else a tip of the day unless the user switched them off.
void ShowAdviceOnStartup(IHelpArchive& AArchive);

// The tip of the day.
class TAdviceFrm : public QDialog {
public:
    explicit TAdviceFrm(QWidget* AOwner = nullptr);
    void SetAdvice(const TAdviceRecord& ATip);
    QLabel* lbAdviceContent;
    QLabel* lbMoreLink;
    QCheckBox* ckShowOnStartup;
    QString MoreLink;
    bool NextChosen = false;
};

// Shows a topic of the help file ("" the contents, "::/<path>" or a context number as text).
void ShowHelpTopic(const QString& ATopic);

} // namespace ormel::client
