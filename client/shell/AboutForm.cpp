/*
 * Shows the About window and builds its texts. The constructor creates the widgets, then fills
 * them from the constants, the client's build data, the server's version function and the list of
 * loaded plug-ins. A constant or server version that cannot be read is replaced by a default or a
 * blank, so the window still opens. A double click on a plug-in line opens its details, found by
 * the line's number.
 */
#include "client/shell/AboutForm.h"

#include "client/plugins/PluginManager.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/startup/ProgramVersion.h"
#include "ui/Dialogs.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client {

namespace {

const char* const kCredits = "Программный комплекс учета и управления муниципальным имуществом.\r\n\r\n"
                             "В комплексе использованы библиотеки Qt, PostgreSQL (libpq), OpenSSL, zlib, libarchive, "
                             "msgpack-cxx, libxlsxwriter, FreeXL и libqrencode.";

// An error while reading the constant gives the default, the same text that is passed to
// ReadConstValue. The constructor can therefore go on after a failed read.
QString Const(const char* AName, const QString& ADefault)
{
    try {
        return services::ReadConstValue(QString::fromLatin1(AName), ADefault);
    } catch (const std::exception&) {
        return ADefault;
    }
}

} // namespace

QString KlientVersionText()
{
    // An invalid build date leaves the place after "от" empty; the version and the release are
    // still shown.
    const QDate built = AppBuildDate();
    return QStringLiteral("клиент - версия ") + AppVersionText() + QStringLiteral(" от ")
        + (built.isValid() ? built.toString(QStringLiteral("dd.MM.yyyy")) : QString()) + QStringLiteral(", ") + AppReleaseText();
}

QString AboutCreditsText(const QString& ACustomAbout, int AVelkoID)
{
    // A text of blanks alone counts as no text, and the outer blanks of a real one are dropped.
    const QString custom = ACustomAbout.trimmed();
    if (custom.isEmpty())
        return QString::fromUtf8(kCredits);
    // With "ABC" as the custom text, the number 115 gives "ABC" alone; any other number gives
    // "ABC", two blank lines and then the standard credits.
    if (AVelkoID == 115)
        return custom;
    return custom + QStringLiteral("\r\n\r\n\r\n") + QString::fromUtf8(kCredits);
}

QString TAboutFrm::PluginInfoText(const QString& AName, const QString& ADesc, const QString& AAuthor, const QString& AVersion)
{
    // The parts are divided by a lone carriage return, unlike the credits, which use the pair
    // \r\n.
    return QStringLiteral("Название: \r") + AName + QStringLiteral("\r\rОписание: \r") + ADesc + QStringLiteral("\r\rАвтор: \r")
        + AAuthor + QStringLiteral("\r\rВерсия: \r") + AVersion;
}

// AServerVersion is called once, here, and is not kept. Any wait for the server therefore falls
// before the window is shown. The widgets are children of the dialog and are deleted with it.
TAboutFrm::TAboutFrm(std::function<QString()> AServerVersion, QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    // Makes a wrapping label and adds it to the layout at once, so the order of the calls below is
    // the order on the screen.
    auto label = [&](const char* AName) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(AName));
        l->setWordWrap(true);
        layout->addWidget(l);
        return l;
    };
    CompanyNameLabel = label("CompanyNameLabel");
    AppNameLabel = label("AppNameLabel");
    QFont big = AppNameLabel->font();
    big.setBold(true);
    // The size follows the default font instead of being fixed: 10 points become 13.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    AppNameLabel->setFont(big);
    KlientVerNumLabel = label("KlientVerNumLabel");
    ServerVerNumLabel = label("ServerVerNumLabel");
    AboutAppOtherInfoAfterVersionLabel = label("AboutAppOtherInfoAfterVersionLabel");
    AboutMemo = new QPlainTextEdit(this);
    AboutMemo->setObjectName(QStringLiteral("AboutMemo"));
    AboutMemo->setReadOnly(true);
    // The memo and the plug-in list have the same stretch of 1, so they share the spare height,
    // while the labels and the button take none.
    layout->addWidget(AboutMemo, 1);
    layout->addWidget(new QLabel(QStringLiteral("Загруженные модули (плагины):"), this));
    cxListView1 = new QListWidget(this);
    cxListView1->setObjectName(QStringLiteral("cxListView1"));
    layout->addWidget(cxListView1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("  Закрыть"), this);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxListView1, &QListWidget::itemDoubleClicked, this, [this] { ShowPluginInfo(); });

    CompanyNameLabel->setText(Const("AboutCompanyName", QStringLiteral("Муниципальные информационные системы")));
    AppNameLabel->setText(Const("AppFullName", services::DefaultAppName()));
    KlientVerNumLabel->setText(KlientVersionText());
    try {
        // An empty function gives a blank line, and so does one that raises, through the handler
        // below.
        ServerVerNumLabel->setText(AServerVersion ? AServerVersion().trimmed() : QString());
    } catch (const std::exception&) {
        ServerVerNumLabel->clear();
    }
    const QString other = Const("AboutAppOtherInfoAfterVersion", {});
    AboutAppOtherInfoAfterVersionLabel->setText(other);
    // Hidden when blank, so that no empty row is left between the versions and the credits.
    AboutAppOtherInfoAfterVersionLabel->setVisible(!other.trimmed().isEmpty());
    // Velko_ID comes from the constants already in memory, so they have to be read before this
    // window is created.
    AboutMemo->setPlainText(AboutCreditsText(Const("CustomAbout", {}), services::SystemConsts().Velko_ID));
    // ShowPluginInfo uses the row as the plug-in's index in the manager. The lines must stay in
    // the manager's order, so the list must not be sorted or filtered.
    cxListView1->addItems(plugins::LoadedPluginsDescription());
    resize(520, 480);
}

void TAboutFrm::ShowPluginInfo()
{
    const int row = cxListView1->currentRow();
    const plugins::TPluginManager& m = plugins::GetPluginManager();
    // The row is -1 when no line is current. The upper bound covers a list that has more lines
    // than the manager has plug-ins.
    if (row < 0 || row >= m.GetCount())
        return;
    const plugins::IPlugin p = m.GetPlugin(row);
    ui::ShowTaskMessageDlg(QStringLiteral("Сведения о модуле (плагине)"),
        PluginInfoText(p->GetName(), p->GetDesc(), p->GetAutor(), p->GetVersion()), ui::miInformation,
        {QStringLiteral("Закрыть")}, 1, {}, {}, QStringLiteral("Сведения"));
}

} // namespace ormel::client
