/*
 * Reads the program's CHM help and shows parts of it: a notice about a new version, tips at
 * startup and single help pages. An archive lists its entries first, and the number in an entry is
 * then used to read its page. The page text is searched for fixed markers and stripped of markup
 * to give tips and descriptions. At startup the version notice comes first and, when shown, takes
 * the place of the tips. The dialogs are reached through the replaceable functions of HelpUI, and
 * the user's choices go to the client configuration.
 */
#include "client/shell/HelpPages.h"

#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include <chm_lib.h>

namespace ormel::client {

namespace {

// Owns the CHM handle and closes it on destruction. Entries has to be called before Read, because
// it fills the list that the page numbers index.
class TChmArchive : public IHelpArchive {
public:
    explicit TChmArchive(chmFile* AFile)
        : FFile(AFile)
    {
    }
    ~TChmArchive() override { chm_close(FFile); }
    std::vector<THelpEntry> Entries() override
    {
        // Cleared so that a second call does not list the entries twice.
        FUnits.clear();
        chm_enumerate(FFile, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES | CHM_ENUMERATE_DIRS, &TChmArchive::Collect, this);
        std::vector<THelpEntry> r;
        for (size_t i = 0; i < FUnits.size(); ++i) {
            QString path = QString::fromUtf8(FUnits[i].path);
            // A trailing slash marks a folder. Leading slashes are cut, so "/advice_1.htm" becomes
            // "advice_1.htm" and the prefix tests elsewhere can match.
            const bool folder = path.endsWith(QLatin1Char('/'));
            while (path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
            r.push_back({path, folder, int(i)});
        }
        return r;
    }
    QString Read(int ANum) override
    {
        // Also covers a Read before Entries: the list is still empty and the answer is an empty
        // string.
        if (ANum < 0 || size_t(ANum) >= FUnits.size())
            return {};
        chmUnitInfo& u = FUnits[size_t(ANum)];
        // help pages are small; a broken length gives nothing rather than a huge buffer
        if (u.length == 0 || u.length > 64u * 1024 * 1024)
            return {};
        QByteArray buf(qsizetype(u.length), Qt::Uninitialized);
        const LONGINT64 n
            = chm_retrieve_object(FFile, &u, reinterpret_cast<unsigned char*>(buf.data()), 0, static_cast<LONGINT64>(u.length));
        if (n <= 0)
            return {};
        // Fewer bytes may arrive than announced; the rest of the buffer was never initialised and
        // must not reach the decoder.
        buf.truncate(qsizetype(n));
        // the help is written in the Russian Windows code page unless it says UTF-8
        if (buf.contains("charset=utf-8") || buf.contains("charset=UTF-8"))
            return QString::fromUtf8(buf);
        return Cp1251(buf);
    }

private:
    // Static because the C library takes a plain function pointer; the archive itself comes back
    // through AContext. The unit is copied, as the library's record need not outlive the call.
    static int Collect(chmFile*, chmUnitInfo* AUnit, void* AContext)
    {
        static_cast<TChmArchive*>(AContext)->FUnits.push_back(*AUnit);
        return CHM_ENUMERATOR_CONTINUE;
    }
    static QString Cp1251(const QByteArray& ABytes)
    {
        // The codec may be absent from the Qt build. Latin-1 then still keeps the ASCII markup
        // intact, so the searches for tags and markers go on working.
        QStringDecoder decode("windows-1251");
        return decode.isValid() ? QString(decode(ABytes)) : QString::fromLatin1(ABytes);
    }
    chmFile* FFile;
    std::vector<chmUnitInfo> FUnits;
};

// The text after AFrom up to ATo; empty when either is missing.
QString Between(const QString& AText, const QString& AFrom, const QString& ATo, qsizetype* AEnd = nullptr)
{
    const qsizetype a = AText.indexOf(AFrom);
    if (a < 0)
        return {};
    // The search starts behind AFrom, since AFrom may itself end with ATo: in <a href="x.htm"> the
    // quote that opens the value must not count as the closing one.
    const qsizetype b = AText.indexOf(ATo, a + AFrom.size());
    if (b < 0)
        return {};
    if (AEnd)
        *AEnd = b;
    // For <a href="x.htm"> AFrom is 9 characters long, a is 0 and b is 14, so 5 characters from
    // position 9 give x.htm.
    return AText.mid(a + AFrom.size(), b - a - AFrom.size());
}

// Compares parts as numbers, so 3.10 is newer than 3.9, which a comparison of the file names would
// get wrong.
struct TVersion {
    int Major = -1, Minor = -1;
    bool operator<(const TVersion& AOther) const { return Major != AOther.Major ? Major < AOther.Major : Minor < AOther.Minor; }
};

// "changelog_v3_12.htm" loses its prefix and everything from the first dot, leaving "3_12", which
// gives 3 and 12. A missing or non-numeric part becomes 0.
TVersion VersionOf(const QString& APath)
{
    const QString v = APath.mid(QStringLiteral("changelog_v").size()).section(QLatin1Char('.'), 0, 0);
    return {v.section(QLatin1Char('_'), 0, 0).toInt(), v.section(QLatin1Char('_'), 1, 1).toInt()};
}

} // namespace

// Null means that the file is missing or could not be opened as CHM; callers have to test for it.
std::unique_ptr<IHelpArchive> OpenHelpFile(const QString& AFileName)
{
    if (!QFile::exists(AFileName))
        return nullptr;
    chmFile* f = chm_open(QFile::encodeName(AFileName).constData());
    if (!f)
        return nullptr;
    return std::make_unique<TChmArchive>(f);
}

QString HelpFileName()
{
    QString dir = GlobalInfo().Dirs.AppDir;
    // Qt returns the program's directory without a closing slash, and the path below is joined
    // without adding one.
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return dir + QStringLiteral("Help/MainHelp.chm");
}

// The replacements run in table order, which matters: the coded br and tab tags must be found
// whole before &lt; and &gt; are turned into brackets. "a&lt;br&gt;b" thus becomes a line break
// between a and b. Codes not in the table stay as they are.
QString DecodeHelpText(const QString& AText)
{
    static const std::pair<const char*, const char16_t*> kCodes[] = {
        {"&lt;br&gt;", u"\r"},
        {"&nbsp;", u" "},
        {"&lt;tab&gt;", u"     "},
        {"&quot;", u"\""},
        {"&gt;", u">"},
        {"&lt;", u"<"},
        {"&#183;", u"\r \u0007 "},
        {"&laquo;", u"«"},
        {"&raquo;", u"»"},
        {"&rsquo;", u"'"},
    };
    QString r = AText;
    for (const auto& [code, text] : kCodes)
        r.replace(QString::fromLatin1(code), QString::fromUtf16(text));
    return r;
}

// Removes links together with their captions, then the remaining tags with their text kept. 'Tip
// <b>one</b> <a href="x.htm">more</a>' becomes 'Tip one ' with the space at the end.
QString StripHtml(const QString& AText)
{
    QString r = DecodeHelpText(AText);
    const QString link = QStringLiteral("<a href=\"");
    // After a removal the following text moves up to position a, so the search resumes there and
    // not behind it. A link without its end tag stops the loop.
    for (qsizetype a = r.indexOf(link); a >= 0; a = r.indexOf(link, a)) {
        const qsizetype b = r.indexOf(QLatin1String("</a>"), a);
        if (b < 0)
            break;
        r.remove(a, b + 4 - a);
    }
    for (qsizetype a = r.indexOf(QLatin1Char('<')); a >= 0; a = r.indexOf(QLatin1Char('<'), a)) {
        const qsizetype b = r.indexOf(QLatin1Char('>'), a);
        if (b < 0)
            break;
        r.remove(a, b + 1 - a);
    }
    return r;
}

QString GetFirstLinkTarget(const QString& AText)
{
    return Between(AText, QStringLiteral("<a href=\""), QStringLiteral("\""));
}

// Takes one tip from the first table cell after each TOGGLE block. A page lacking the two ZOOM
// markers in this order yields none, and a block cut short ends the reading with the tips found so
// far.
std::vector<TAdviceRecord> LoadAdvices(const QString& APage)
{
    std::vector<TAdviceRecord> r;
    const qsizetype start = APage.indexOf(QLatin1String("<!--ZOOMRESTART-->"));
    if (start < 0 || APage.indexOf(QLatin1String("<!--ZOOMSTOP-->"), start) < 0)
        return r;
    qsizetype at = start;
    for (;;) {
        const qsizetype block = APage.indexOf(QLatin1String("<div id=\"TOGGLE"), at);
        if (block < 0)
            break;
        const qsizetype cell = APage.indexOf(QLatin1String("<td"), block);
        if (cell < 0)
            break;
        // The cell's tag may carry attributes, so its content starts after the next closing
        // bracket and not at a fixed distance.
        const qsizetype open = APage.indexOf(QLatin1Char('>'), cell);
        if (open < 0)
            break;
        const qsizetype close = APage.indexOf(QLatin1String("</td>"), open);
        if (close < 0)
            break;
        const QString content = APage.mid(open + 1, close - open - 1);
        // The link target is taken from the raw cell, because StripHtml removes links whole.
        r.push_back({QString(), StripHtml(content).trimmed(), GetFirstLinkTarget(content), false});
        // Moves past the five characters of the end tag, so the next search cannot find the same
        // block again.
        at = close + 5;
    }
    return r;
}

// Returns an entry with an empty path when there is no change log. Of two logs with equal versions
// the first listed wins, since the comparison is strict.
THelpEntry NewestChangeLog(const std::vector<THelpEntry>& AEntries)
{
    THelpEntry best;
    TVersion bestVersion;
    for (const THelpEntry& e : AEntries) {
        if (e.Folder || !e.Path.startsWith(QLatin1String("changelog_v")))
            continue;
        const TVersion v = VersionOf(e.Path);
        if (best.Path.isEmpty() || bestVersion < v) {
            best = e;
            bestVersion = v;
        }
    }
    return best;
}

QString ChangeLogVersion(const QString& APath)
{
    const TVersion v = VersionOf(APath);
    return QString::number(v.Major) + QLatin1Char('.') + QString::number(v.Minor);
}

QString ChangeLogDescription(const QString& APage)
{
    return DecodeHelpText(Between(APage, QStringLiteral("<meta name=\"description\" content=\""), QStringLiteral("\"")));
}

QString NewVersionNoticeText(const QString& AVersion, const QString& ADescription)
{
    QString t = QStringLiteral("Была установлена новая версия программы (") + AVersion
        + QStringLiteral("). В этой версии были исправлены обнаруженные ошибки, добавлены новые возможности и повышена "
                         "стабильность работы.");
    // A description of "-" stands for no further changes, and the paragraph is left out.
    if (ADescription != QLatin1String("-"))
        t += QStringLiteral("\r\rТакже в этой версии были сделаны следующие изменения: \r") + ADescription;
    return t + QStringLiteral("\r\rНажмите кнопку \"Подробнее...\", чтобы ознакомиться с полным списком изменений. ");
}

// Returned by reference to one static object, so a caller can replace single functions, and the
// code below then uses the replacements.
THelpUI& HelpUI()
{
    static THelpUI ui {
        [](const QString& ATitle, const QString& AText) {
            // The order of the buttons matters: ShowNewVersionNotice reads 1 as "details" and 2 as
            // "next time".
            return ui::ShowTaskMessageDlg(ATitle, AText, ui::miShieldSuccess,
                {QStringLiteral("Подробнее..."), QStringLiteral("В следующий раз"), QStringLiteral("Закрыть")}, 3, {}, {},
                QStringLiteral("Обновление программы"));
        },
        [](const QString& ATopic) { ShowHelpTopic(ATopic); },
        [](const TAdviceRecord& ATip, bool& AShowOnStartup) {
            TAdviceFrm frm;
            frm.SetAdvice(ATip);
            frm.ckShowOnStartup->setChecked(AShowOnStartup);
            frm.exec();
            // The check box state goes back to the caller however the dialog was closed; the
            // return value says whether another tip is wanted.
            AShowOnStartup = frm.ckShowOnStartup->isChecked();
            return frm.NextChosen;
        },
        [](const QString& AText) { ui::ShowMessageOK(AText, ui::miWarning); },
    };
    return ui;
}

// Returns whether the notice was shown, not what was answered; ShowAdviceOnStartup skips the tips
// in that case.
bool ShowNewVersionNotice(IHelpArchive& AArchive)
{
    const THelpEntry log = NewestChangeLog(AArchive.Entries());
    TOrmelClientConfig& config = GlobalInfo().ClientConfig;
    // The paths are compared for difference, not for age, so a help file with an older newest log
    // brings the notice up too.
    if (log.Path.isEmpty() || log.Path == config.ExInfo.CurrentChangeLog)
        return false;
    const QString version = ChangeLogVersion(log.Path);
    const int answer = HelpUI().NewVersionDialog(QStringLiteral("Программа обновлена до версии ") + version,
        NewVersionNoticeText(version, ChangeLogDescription(AArchive.Read(log.Num))));
    if (answer == 1)
        HelpUI().ShowTopic(QStringLiteral("::/") + log.Path);
    // "Next time" leaves the stored path alone, so the notice returns at the next start. The other
    // answers, closing included, record the log as seen.
    if (answer != 2) {
        config.ExInfo.CurrentChangeLog = log.Path;
        // Without an ini file name the choice holds in memory for this run alone.
        if (!GlobalInfo().Files.OrmelIni.isEmpty())
            config.SaveExInfo();
    }
    return true;
}

void ShowAdviceOnStartup(IHelpArchive& AArchive)
{
    if (ShowNewVersionNotice(AArchive))
        return;
    TOrmelClientConfig& config = GlobalInfo().ClientConfig;
    if (!config.ShowAdvice)
        return;
    struct TPage {
        int Num;
        std::vector<TAdviceRecord> Tips;
        bool Loaded = false;
    };
    std::vector<TPage> pages;
    for (const THelpEntry& e : AArchive.Entries())
        if (!e.Folder && e.Path.startsWith(QLatin1String("advice_")))
            pages.push_back({e.Num, {}});
    auto load = [&](TPage& APage) {
        if (!APage.Loaded) {
            APage.Tips = LoadAdvices(AArchive.Read(APage.Num));
            APage.Loaded = true;
        }
    };
    size_t total = 0;
    // The pages are all read up front, because the total decides whether a window appears and when
    // a round of tips is complete.
    for (TPage& p : pages) {
        load(p);
        total += p.Tips.size();
    }
    // nothing to choose from: no window
    if (total == 0)
        return;
    auto* random = QRandomGenerator::global();
    bool showOnStartup = true;
    size_t shown = 0;
    for (;;) {
        // a random page not fully shown, then a random tip on it not shown; all shown: again from the start
        if (shown == total) {
            for (TPage& p : pages)
                for (TAdviceRecord& t : p.Tips)
                    t.Showed = false;
            shown = 0;
        }
        const auto notAllShown = [](const TPage& p) {
            return std::any_of(p.Tips.begin(), p.Tips.end(), [](const TAdviceRecord& t) { return !t.Showed; });
        };
        size_t pi = size_t(random->bounded(int(pages.size())));
        // Walks on from the random page, wrapping at the end. It terminates because shown is below
        // total here, so some page has an unshown tip. Pages without tips never qualify, which
        // also keeps the range of the next draw above zero.
        while (!notAllShown(pages[pi]))
            pi = (pi + 1) % pages.size();
        std::vector<TAdviceRecord>& tips = pages[pi].Tips;
        size_t ti = size_t(random->bounded(int(tips.size())));
        // With four tips, of which 1 and 2 were shown, a draw of 1 moves on to 3.
        while (tips[ti].Showed)
            ti = (ti + 1) % tips.size();
        tips[ti].Showed = true;
        ++shown;
        if (!HelpUI().ShowTip(tips[ti], showOnStartup))
            break;
    }
    // The check box is carried from window to window, so its state in the last one decides.
    if (!showOnStartup) {
        HelpUI().Warning(QStringLiteral("Показ \"Советов дня\" при запуске программы отключен. Вновь включить данную опцию Вы "
                                        "можете в окне настроек программы."));
        config.ShowAdvice = false;
        if (!GlobalInfo().Files.OrmelIni.isEmpty())
            config.SaveClientConfig();
    }
}

TAdviceFrm::TAdviceFrm(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("AdviceFrm"));
    setWindowTitle(QStringLiteral("Совет дня..."));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Знаете ли Вы, что..."), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    layout->addWidget(head);
    lbAdviceContent = new QLabel(this);
    lbAdviceContent->setWordWrap(true);
    lbAdviceContent->setMinimumSize(380, 120);
    lbAdviceContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lbAdviceContent, 1);
    // The href is a mere placeholder that makes the label clickable; the real target is read from
    // MoreLink at the click.
    lbMoreLink = new QLabel(QStringLiteral("<a href=\"more\">ПОДРОБНЕЕ...</a>"), this);
    layout->addWidget(lbMoreLink);
    auto* bottom = new QHBoxLayout;
    ckShowOnStartup = new QCheckBox(QStringLiteral("Показывать при запуске"), this);
    ckShowOnStartup->setChecked(true);
    bottom->addWidget(ckShowOnStartup);
    bottom->addStretch(1);
    auto* next = new QPushButton(QStringLiteral("Следующий >"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    bottom->addWidget(next);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(next, &QPushButton::clicked, this, [this] {
        // Set before the dialog closes, since the caller reads it after exec. Other ways of
        // closing leave it false and end the series of tips.
        NextChosen = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbMoreLink, &QLabel::linkActivated, this, [this] { HelpUI().ShowTopic(QStringLiteral("::/") + MoreLink); });
}

void TAdviceFrm::SetAdvice(const TAdviceRecord& ATip)
{
    lbAdviceContent->setText(ATip.Content);
    MoreLink = ATip.MoreLink;
    lbMoreLink->setVisible(!ATip.MoreLink.isEmpty());
}

// Opens the page in a window of its own and does nothing when the archive or a suitable page is
// missing. The archive may close on return, as the browser already holds the text.
void ShowHelpTopic(const QString& ATopic)
{
    std::unique_ptr<IHelpArchive> archive = OpenHelpFile(HelpFileName());
    if (!archive)
        return;
    const std::vector<THelpEntry> entries = archive->Entries();
    // A topic without the "::/" prefix leaves the path empty and leads to the start page.
    QString path = ATopic.startsWith(QLatin1String("::/")) ? ATopic.mid(3) : QString();
    auto find = [&](const QString& APath) -> const THelpEntry* {
        for (const THelpEntry& e : entries)
            if (!e.Folder && e.Path.compare(APath, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    // The anchor is cut off for the search: "::/a.htm#b" looks for "a.htm". An unknown page falls
    // through to the start pages.
    const THelpEntry* page = path.isEmpty() ? nullptr : find(path.section(QLatin1Char('#'), 0, 0));
    // a context number or the contents: the file's start page
    for (const char* start : {"index.htm", "index.html", "default.htm"})
        if (!page)
            page = find(QString::fromLatin1(start));
    // As a last resort the first .htm page in the archive's order is taken.
    for (const THelpEntry& e : entries)
        if (!page && !e.Folder && e.Path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
            page = &e;
    if (!page)
        return;
    auto* window = new QDialog;
    // The window has no parent and stays open after this function returns, so it has to delete
    // itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Справка"));
    auto* browser = new QTextBrowser(window);
    // Link targets lie inside the archive, where the browser cannot load them by itself; a click
    // therefore leaves the shown page in place.
    browser->setOpenLinks(false);
    browser->setHtml(archive->Read(page->Num));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    window->resize(800, 600);
    window->show();
}

} // namespace ormel::client
