// The main window's dialogs: the About box, the settings window and the administrator's notice
// window (the last over a real ormhost, whose notification centre keeps the announcement).
#include "../services/MoneyFixture.h"
#include "../startup/MemorySecretStore.h"
#include "client/services/core/SystemConsts.h"
#include "client/shell/AboutForm.h"
#include "client/shell/AttentionParamsForm.h"
#include "client/shell/ConfigForm.h"
#include "client/shell/StyleHub.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Hooks.h"
#include "ui/OrmelForm.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Pictures of the dialogs for a person to look at.
void Shot(QWidget& AWindow, const char* AName)
{
    // Without ORMEL_DIALOG_SCREENSHOTS the helper returns before it touches the window, so an
    // ordinary run neither shows nor saves anything. With it set to a directory, "about" becomes
    // about.png in that directory. The result of the save is not checked, so a picture that cannot
    // be written does not fail a test.
    const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // The pending events are run between showing and grabbing so that the layout and the first
    // painting are done when the picture is taken. The window is hidden again because the tests go
    // on using it afterwards.
    AWindow.show();
    QApplication::processEvents();
    AWindow.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(AName) + QStringLiteral(".png"));
    AWindow.hide();
}

class LocalDialogsTest : public LocalServicesFixture {
protected:
    // Puts a run constant into the services the box reads from. It has to be called before the
    // form is made, since the labels are already filled when the constructor returns.
    void Cached(const QString& AName, const QString& AValue) { SetRunConst(Svc(), AName, AValue); }
};

TEST_F(LocalDialogsTest, TheAboutBoxTexts)
{
    Cached(QStringLiteral("AboutCompanyName"), QStringLiteral("Комитет по имуществу"));
    Cached(QStringLiteral("CustomAbout"), QStringLiteral("  Сопровождение: отдел ИТ  "));
    services::SystemConsts().Velko_ID = 0;
    // The constructor takes the function that asks the server for its version. One that throws
    // EOrmelError must leave the label empty and not let the exception out of the constructor.
    TAboutFrm about([]() -> QString { throw EOrmelError(QStringLiteral("нет сервера")); });
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(about.CompanyNameLabel->text(), QStringLiteral("Комитет по имуществу"));
    EXPECT_EQ(about.AppNameLabel->text(), services::DefaultAppName());
    EXPECT_TRUE(about.KlientVerNumLabel->text().startsWith(QStringLiteral("клиент - версия ")))
        << about.KlientVerNumLabel->text().toStdString();
    // Checks the shape of the build date, not its value: two digits, two digits, four digits, as
    // in " от 05.03.2024, ". The match may sit anywhere in the label.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(" от \\d\\d\\.\\d\\d\\.\\d{4}, ")).match(about.KlientVerNumLabel->text()).hasMatch())
        << about.KlientVerNumLabel->text().toStdString();
    EXPECT_TRUE(about.ServerVerNumLabel->text().isEmpty()); // the server did not answer: the box opens all the same
    // isHidden() and not isVisible(): the box itself was never shown, so isVisible() would be
    // false for every label, while isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(about.AboutAppOtherInfoAfterVersionLabel->isHidden());
    // The constant was stored with two spaces at each end. The memo begins with the trimmed text,
    // followed by three line breaks that set it apart from what comes next.
    EXPECT_TRUE(about.AboutMemo->toPlainText().startsWith(QStringLiteral("Сопровождение: отдел ИТ\n\n\n")))
        << about.AboutMemo->toPlainText().toStdString();
    EXPECT_EQ(about.cxListView1->count(), 0); // no plug-ins here
    about.ShowPluginInfo(); // nothing selected: nothing happens

    // A text of one's own wins and is trimmed. With an empty one the standard text is used, and it
    // is the same for 115 and 0.
    EXPECT_EQ(AboutCreditsText(QStringLiteral(" свой текст "), 115), QStringLiteral("свой текст"));
    EXPECT_EQ(AboutCreditsText(QString(), 115), AboutCreditsText(QString(), 0));
    // Each caption and its value are parted by one carriage return, each pair from the next by
    // two, and nothing follows the last value.
    EXPECT_EQ(TAboutFrm::PluginInfoText(
                  QStringLiteral("Карта"), QStringLiteral("Слои"), QStringLiteral("Отдел"), QStringLiteral("1.2")),
        QStringLiteral("Название: \rКарта\r\rОписание: \rСлои\r\rАвтор: \rОтдел\r\rВерсия: \r1.2"));

    TAboutFrm answered([] { return QStringLiteral("  2.4.1 "); });
    EXPECT_EQ(answered.ServerVerNumLabel->text(), QStringLiteral("2.4.1"));
    Shot(answered, "about");
}

// Points the program's global paths at a temporary directory, so the settings window finds its
// skins there and writes its ini file there, then puts the global state back after each test.
class ConfigFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureClientApp();
        ASSERT_TRUE(FDir.isValid());
        // The whole structure is copied before the first change. That covers the proxy settings
        // too, which the proxy test alters through a reference.
        FSaved = GlobalInfo();
        GlobalInfo().Dirs.SkinsDir = FDir.filePath(QStringLiteral("Skins"));
        GlobalInfo().Files.OrmelIni = FDir.filePath(QStringLiteral("Ormel.ini"));
        // The directory is made but left empty, which the first window of the skins test relies on
        // when it expects a single entry.
        QDir().mkpath(GlobalInfo().Dirs.SkinsDir);
    }
    void TearDown() override
    {
        // The style hub and the hooks are shared by the whole process, and saving a settings
        // window changes them. They are put back here so that the next test does not start with
        // the styles of this one.
        StyleHub().ApplyStyleForEdit(1, true);
        StyleHub().ApplyStyleForIcons(0);
        StyleHub().ApplySkin(true, {}, {});
        ui::ResetHooks();
        GlobalInfo() = FSaved;
    }
    QTemporaryDir FDir;
    TGlobalInfo FSaved;
};

// Two windows work on one config in turn. The first stores its values when it goes out of scope,
// so they are checked after the block; the second stores through an explicit call and is checked
// while still open.
TEST_F(ConfigFormTest, StylesSkinsAndWhatClosingStores)
{
    TOrmelClientConfig config;
    // A known starting colour, so that 0x654321 chosen later surely counts as a change and the
    // untouched window surely does not.
    config.BgColor = 0x123456;
    {
        TConfigFrm form(config, false);
        EXPECT_EQ(form.cbCurrentSkin->count(), 1); // no skin files: only the built-in one
        EXPECT_EQ(form.cbCurrentSkin->itemText(0), QStringLiteral("Default"));
        EXPECT_TRUE(form.LMDButton1->isHidden());
        EXPECT_TRUE(form.IndexingQuickFilterBtn->isHidden());
        EXPECT_FALSE(form.lookupCacheCB->isEnabled());
        // "Ультра-плоский" leaves the tabs flat
        form.cbCurrentStyle->setCurrentIndex(5);
        // Choosing one overall style sets the separate lists for editors, grids and tabs. Index 5
        // gives UltraFlat to the first two, while the tabs stop at Flat.
        EXPECT_EQ(form.cbEditStyle->currentText(), QStringLiteral("UltraFlat"));
        EXPECT_EQ(form.cbGridStyle->currentText(), QStringLiteral("UltraFlat"));
        EXPECT_EQ(form.cbTabStyle->currentText(), QStringLiteral("Flat"));
        form.cbCurrentStyle->setCurrentIndex(0);
        EXPECT_TRUE(form.ckEditStyle->isChecked());
        EXPECT_FALSE(form.ckTabStyle->isChecked());
        EXPECT_FALSE(form.cbEditStyle->isEnabled()); // only "Пользовательский" lets them be chosen
        form.cbCurrentStyle->setCurrentIndex(3);
        form.ckEditStyle->click();
        // Compared with the box's state after the click and not with a fixed value, so the check
        // holds whichever way the box stood before: ticked means the list is disabled.
        EXPECT_EQ(form.cbEditStyle->isEnabled(), !form.ckEditStyle->isChecked());
        // the colour unchanged: no question
        int asked = 0;
        // The comma expression counts the question and then answers 3, which is "Отмена" here; the
        // "Да" used further down is 1. The counter proves that an unchanged colour closes without
        // asking.
        form.AskColour = [&](const QString&) { return ++asked, 3; };
        form.Warn = [](const QString&) {};
        EXPECT_TRUE(form.CloseQuery());
        EXPECT_EQ(asked, 0);
        // changed: "Отмена" keeps the window, "Да" keeps the colour
        form.ChosenColor = 0x654321;
        EXPECT_FALSE(form.CloseQuery());
        form.AskColour = [&](const QString& AText) {
            EXPECT_EQ(AText, QStringLiteral("Цвет фона изменен.\rСохранить новый цвет?"));
            return 1;
        };
        EXPECT_TRUE(form.CloseQuery());
        // An emptied field is not stored as empty: the config ends up with the standard
        // "директора".
        form.DirPostEdit->clear();
        form.MainFilterCB->setChecked(true);
        EXPECT_TRUE(config.MainFilter); // at once, not only at the end
        // Set after the last CloseQuery(), so the 110 found in the config below can come only from
        // the storing at the end of the block.
        form.cxSpinEdit1->setValue(110);
    }
    EXPECT_EQ(config.BgColor, 0x654321);
    EXPECT_EQ(config.DirPost, QStringLiteral("директора"));
    EXPECT_EQ(config.ScaleSizePrc, 110);
    EXPECT_EQ(config.CurrentStyleIdx, 3);
    // The built-in skin is shown as "Default" but stored as an empty name.
    EXPECT_TRUE(config.StyleSkinName.isEmpty());
    EXPECT_TRUE(QFile::exists(GlobalInfo().Files.OrmelIni));

    // a skin file holding two skins gives both names, sorted after the built-in one
    QFile skins(QDir(GlobalInfo().Dirs.SkinsDir).filePath(QStringLiteral("Black.skinres")));
    ASSERT_TRUE(skins.open(QIODevice::WriteOnly));
    // Each section header is the name of one skin. The file gives "Ночь" first, but the list is
    // sorted, so "Графит" takes index 1 and "Ночь" index 2, both remembered with the file name
    // Black.skinres.
    skins.write("[Ночь]\nContentColor=#202020\n[Графит]\nContentColor=#404040\n");
    skins.close();
    // Made only after the skin file is closed, so that its contents are on disk when the window
    // collects the names.
    TConfigFrm form(config, true);
    EXPECT_FALSE(form.LMDButton1->isHidden());
    Shot(form, "settings");
    // An assertion that stops the test, because the items at 1 and 2 are used below: one built-in
    // skin and two from the file make 3.
    ASSERT_EQ(form.cbCurrentSkin->count(), 3);
    EXPECT_EQ(form.cbCurrentSkin->itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(form.cbCurrentSkin->itemText(1), QStringLiteral("Графит"));
    form.cbCurrentStyle->setCurrentIndex(1);
    form.cbCurrentSkin->setCurrentIndex(2);
    EXPECT_EQ(form.FSkinName, QStringLiteral("Ночь"));
    EXPECT_EQ(form.FSkinFileName, QStringLiteral("Black.skinres"));
    form.Store();
    EXPECT_EQ(config.StyleSkinName, QStringLiteral("Ночь"));
    EXPECT_EQ(config.StyleSkinFile, QStringLiteral("Black.skinres"));
}

// Saving the settings window gives the open windows the editors' border and the icon set chosen in it at once.
TEST_F(ConfigFormTest, TheChosenEditorBorderAndIconSetTakeEffectOnSaving)
{
    StyleHub().Start();
    ui::TOrmelForm open;
    // The editor exists before the settings are saved, which is the point: its border must change
    // without the window being opened again.
    auto* line = new QLineEdit(&open);
    // Taken before saving, to be compared with the same icon afterwards.
    const QImage standard = StyleHub().ExtractIcon(0, 1);
    TOrmelClientConfig config;
    TConfigFrm form(config, false);
    form.cbCurrentStyle->setCurrentIndex(3); // "Пользовательский": the style lists can be chosen
    // The box may start either way. It must end unticked, since a ticked one keeps the list of
    // editor styles disabled.
    if (form.ckEditStyle->isChecked())
        form.ckEditStyle->click();
    ASSERT_TRUE(form.cbEditStyle->isEnabled());
    // findText() gives -1 for a missing name, which would leave the list without a choice, and the
    // stored number 4 expected below would then show it.
    form.cbEditStyle->setCurrentIndex(form.cbEditStyle->findText(QStringLiteral("Thick")));
    form.cxComboBox3->setCurrentIndex(form.cxComboBox3->findText(QStringLiteral("Office 2013")));
    form.Warn = [](const QString&) {};
    form.Store();
    EXPECT_EQ(config.StyleEdit, 4);
    EXPECT_FALSE(config.StyleEditNative);
    EXPECT_EQ(config.StyleIcons, 2);
    EXPECT_EQ(StyleHub().DefaultStyleContainer.EditBorders.Normal, ui::TEditBorderStyle::ebsThick);
    EXPECT_EQ(ui::EditBorderOf(*line), ui::TEditBorderStyle::ebsThick) << "an open window follows";
    EXPECT_NE(StyleHub().ExtractIcon(0, 1), standard) << "the flat icons";
}

// The proxy group: what each choice keeps, the password only in the secret store, the server's
// choice asked at closing, and what a failing server or secret store leaves behind.
TEST_F(ConfigFormTest, TheProxyChoiceIsSavedWithThePasswordOutOfTheFile)
{
    // The map lives outside the store so that the test can look into it. It is declared before the
    // restoring object, so it is destroyed after it, when the store that writes into it has
    // already been replaced.
    std::map<QString, QString> secrets;
    SetSecretStore(std::make_unique<TMemorySecretStore>(secrets));
    // A destructor does the clean-up because a failed ASSERT leaves the test early, and the secret
    // store and the environment variable belong to the whole process.
    struct TRestore {
        ~TRestore()
        {
            SetSecretStore(nullptr);
            qunsetenv("http_proxy");
        }
    } restore;
    // Opens the ini file anew for each question. "Proxy/Host" is the key Host of the section
    // Proxy; a missing key reads as an empty string or 0, so an expected empty value is also met
    // by an absent key.
    auto ini = [this](const char* AKey) {
        return QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).value(QString::fromLatin1(AKey));
    };
    TOrmelClientConfig config;
    QStringList errors;
    // Has to be called before the window goes out of scope, because storing happens then and
    // reports through these hooks.
    auto open = [&](TConfigFrm& AForm) {
        AForm.Warn = [](const QString&) {};
        AForm.ShowError = [&](const QString& AText) { errors << AText; };
    };
    // A reference to the global settings, so what a window stores is seen here without fetching it
    // again.
    TProxySettings& proxy = GlobalInfo().ProxyInfo;
    proxy = {};
    proxy.UserProxyType = uptManual;
    proxy.Host = QStringLiteral("old.proxy");
    proxy.Port = 3128;
    proxy.User = QStringLiteral("me");
    proxy.Password = QStringLiteral("Тайна-42");
    {
        TConfigFrm form(config, false);
        open(form);
        EXPECT_TRUE(form.ManualProxyRB->isChecked());
        EXPECT_EQ(form.ProxyHostEdit->text(), QStringLiteral("old.proxy"));
        EXPECT_EQ(form.ProxyPortEdit->value(), 3128);
        EXPECT_EQ(form.ProxyPassEdit->echoMode(), QLineEdit::Password);
        // Leaving the manual choice disables the four fields but keeps their contents: after
        // switching back, "old.proxy" is still the host that gets saved.
        form.NoProxyRB->setChecked(true);
        // The port field is of another class than the text fields, so the casts give the braced
        // list one element type.
        for (QWidget* w : {static_cast<QWidget*>(form.ProxyHostEdit), static_cast<QWidget*>(form.ProxyPortEdit),
                 static_cast<QWidget*>(form.ProxyUserEdit), static_cast<QWidget*>(form.ProxyPassEdit)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        form.ManualProxyRB->setChecked(true);
        EXPECT_TRUE(form.ProxyPassEdit->isEnabled());
        form.ProxyPortEdit->setValue(65536); // the largest port is 65535
        EXPECT_EQ(form.ProxyPortEdit->value(), 65535);
        form.ProxyPassEdit->setText(QStringLiteral("Новая-тайна"));
        form.Tabs->setCurrentIndex(2);
        Shot(form, "settings_proxy");
    }
    EXPECT_EQ(proxy.Port, 65535);
    EXPECT_EQ(proxy.Password, QStringLiteral("Новая-тайна"));
    EXPECT_EQ(ini("Proxy/ProxyType").toInt(), uptManual);
    EXPECT_EQ(ini("Proxy/Host").toString(), QStringLiteral("old.proxy"));
    EXPECT_EQ(ini("Proxy/Port").toInt(), 65535);
    EXPECT_EQ(ini("Proxy/Password").toString(), QString());
    QFile file(GlobalInfo().Files.OrmelIni);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks through the whole file for the password, not just under its own key.
    EXPECT_FALSE(file.readAll().contains(QStringLiteral("Новая-тайна").toUtf8()));
    ASSERT_EQ(secrets.size(), 1u);
    EXPECT_EQ(secrets.begin()->second, QStringLiteral("Новая-тайна"));

    // the server's choice is asked as the window closes; its values stay out of the file and the store
    QStringList asked;
    {
        TConfigFrm form(config, false);
        open(form);
        form.ServerProperty = [&](const QString& AName) {
            asked << AName;
            if (AName == QLatin1String("ProxyType"))
                return Variant(int32_t(sptManual));
            return AName == QLatin1String("ProxyPort") ? Variant(int32_t(8080)) : Variant(AName.toLower());
        };
        form.ServerProxyRB->setChecked(true);
    }
    EXPECT_EQ(asked,
        QStringList({QStringLiteral("ProxyType"), QStringLiteral("ProxyHost"), QStringLiteral("ProxyPort"),
            QStringLiteral("ProxyUser"), QStringLiteral("ProxyPass")}));
    // The server's values are in force in memory, while the file keeps just the choice of the
    // server and the password stored by the previous stage is removed from the secret store.
    EXPECT_EQ(proxy.UserProxyType, uptServer);
    EXPECT_EQ(proxy.ServerProxyType, sptManual);
    EXPECT_EQ(proxy.Host, QStringLiteral("proxyhost"));
    EXPECT_EQ(proxy.Port, 8080);
    EXPECT_EQ(proxy.Password, QStringLiteral("proxypass"));
    EXPECT_EQ(ini("Proxy/ProxyType").toInt(), uptServer);
    EXPECT_EQ(ini("Proxy/Host").toString(), QString());
    EXPECT_TRUE(secrets.empty());

    // the system's: the "http" entry
    qputenv("http_proxy", "http://sys.local:3129");
    {
        TConfigFrm form(config, false);
        open(form);
        EXPECT_TRUE(form.ServerProxyRB->isChecked());
        EXPECT_FALSE(form.ProxyHostEdit->isEnabled());
        EXPECT_TRUE(form.ProxyHostEdit->text().isEmpty()) << "the server's values are not shown as the user's";
        form.SystemProxyRB->setChecked(true);
    }
    EXPECT_EQ(proxy.UserProxyType, uptSystem);
    EXPECT_EQ(proxy.Host, QStringLiteral("sys.local"));
    EXPECT_EQ(proxy.Port, 3129);
    EXPECT_EQ(ini("Proxy/ProxyType").toInt(), uptSystem);

    // a server that cannot tell: the user reads why, and nothing of the window is saved
    const QByteArray before = [&] {
        QFile f(GlobalInfo().Files.OrmelIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        TConfigFrm form(config, false);
        open(form);
        // The return type is written out because a lambda that does nothing but throw would
        // otherwise return void and not fit the hook.
        form.ServerProperty = [](const QString&) -> Variant { throw EOrmelError(QStringLiteral("Сервер не отвечает")); };
        form.ServerProxyRB->setChecked(true);
        // A setting that has nothing to do with the proxy is changed as well, so that the
        // comparison of the file shows that the failure holds back the entire window.
        form.DirPostEdit->setText(QStringLiteral("главы"));
    }
    // The failure arises while the window is being destroyed, so it must be caught there and
    // reported through ShowError; an exception leaving a destructor would end the program.
    EXPECT_EQ(errors, QStringList {QStringLiteral("Сервер не отвечает")});
    EXPECT_EQ(proxy.UserProxyType, uptSystem);
    QFile after(GlobalInfo().Files.OrmelIni);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // a secret store that cannot keep the password: the rest is saved, the password nowhere
    errors.clear();
    SetSecretStore(std::make_unique<TDeadSecretStore>());
    {
        TConfigFrm form(config, false);
        open(form);
        form.ManualProxyRB->setChecked(true);
        form.ProxyHostEdit->setText(QStringLiteral("my.proxy"));
        form.ProxyPassEdit->setText(QStringLiteral("ещё-тайна"));
        form.DirPostEdit->setText(QStringLiteral("председателя"));
        // Stores while the window is still alive, so the error can be checked inside the block.
        // The count after the block then shows that destruction does not store a second time.
        form.accept();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Не удалось сохранить пароль прокси: "))) << errors[0].toStdString();
    }
    EXPECT_EQ(errors.size(), 1) << "stored once";
    // Contrast with the failing server above: here the other settings are written, and just the
    // proxy's section stays as the system stage left it.
    EXPECT_EQ(ini("UserConfig/DirPost").toString(), QStringLiteral("председателя"));
    EXPECT_EQ(ini("Proxy/ProxyType").toInt(), uptSystem) << "the proxy's part of the file as it was";
    QFile last(GlobalInfo().Files.OrmelIni);
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_FALSE(last.readAll().contains(QStringLiteral("ещё-тайна").toUtf8()));
}

class AttentionParamsTest : public ServicesFixture {
protected:
    // Asks the server directly and not the form, so the checks show what other users would meet.
    // Call fills the four variants in order; the first tells whether an announcement is running.
    bool Active()
    {
        Variant active, startedOn, escapeTime, left;
        FDM->GetDMAppServer().Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escapeTime, left);
        return active.AsBoolean();
    }
};

TEST_F(AttentionParamsTest, AnnounceShowWithdrawAndUnlock)
{
    QStringList messages;
    {
        TAttentionParamsForm form(*FDM);
        // The function gives the living window: set once the form is made and null again after the
        // block that holds it.
        EXPECT_EQ(AttentionParamsForm(), &form);
        form.ShowMessage = [&](const QString& t) { messages << t; };
        EXPECT_EQ(form.cbMessageType->currentIndex(), 0);
        EXPECT_EQ(form.ConnectBtn->text(), QStringLiteral("Отправить"));
        EXPECT_TRUE(form.PanelEscapeTime->isHidden());
        // typed line breaks go at once; what is sent is one line
        form.cxMemo1->setPlainText(QStringLiteral("Сервер  будет\r\nостановлен"));
        // The line break is dropped with nothing put in its place, which joins "будет" and
        // "остановлен", while the double space stays in the memo. CleanText() then reduces the two
        // spaces to one.
        EXPECT_EQ(form.cxMemo1->toPlainText(), QStringLiteral("Сервер  будетостановлен"));
        EXPECT_EQ(form.CleanText(), QStringLiteral("Сервер будетостановлен"));
        // Emptied first, so the text found after the switch can only be the one that belongs to
        // type 1.
        form.cxMemo1->clear();
        form.cbMessageType->setCurrentIndex(1);
        EXPECT_FALSE(form.PanelEscapeTime->isHidden());
        EXPECT_TRUE(form.cxMemo1->toPlainText().startsWith(QStringLiteral("В связи с проведением технических работ")));
        EXPECT_EQ(form.ConnectBtn->text(), QStringLiteral("Уведомить"));
        Shot(form, "notice");
        form.ConnectBtnClick();
        EXPECT_EQ(form.State, TAttentionParamsForm::stWithdraw);
        EXPECT_EQ(form.ConnectBtn->text(), QStringLiteral("Отозвать"));
        // A lower bound and not an exact number, since seconds may pass while the server is being
        // asked.
        EXPECT_GT(form.EscapeTimeSecs, 240);
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_TRUE(Active());
    }
    // Closing the window does not withdraw the announcement; the next form relies on finding it
    // still running.
    EXPECT_EQ(AttentionParamsForm(), nullptr);
    {
        // the running announcement comes back as type 1 with its countdown
        TAttentionParamsForm form(*FDM);
        form.ShowMessage = [&](const QString& t) { messages << t; };
        EXPECT_EQ(form.cbMessageType->currentIndex(), 1);
        // The minutes may read 04 or 05, as the countdown may or may not have ticked since the
        // announcement: both 05:00 and 04:59 are accepted.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^ \\(0[45]:\\d\\d\\) Отозвать$")).match(form.ConnectBtn->text()).hasMatch())
            << form.ConnectBtn->text().toStdString();
        // What the button does follows the form's state: the same click announced before and
        // withdraws now.
        form.ConnectBtnClick();
        EXPECT_EQ(messages, QStringList {QStringLiteral("Уведомление отозвано!")});
        EXPECT_EQ(form.ConnectBtn->text(), QStringLiteral("Уведомить"));
        EXPECT_FALSE(Active());
        // the administrator's countdown ran out: the button unlocks the work
        form.EscapeTimeSecs = 1;
        form.Tick();
        EXPECT_EQ(form.State, TAttentionParamsForm::stUnlock);
        EXPECT_EQ(form.ConnectBtn->text(), QStringLiteral("Разрешить работу"));
        form.ConnectBtnClick();
        EXPECT_EQ(messages.last(), QStringLiteral("Работа в программе разблокирована!"));
        EXPECT_EQ(form.State, TAttentionParamsForm::stAnnounce);
    }
    // 245 seconds are 4 full minutes and 5 seconds; both parts are padded to two digits.
    EXPECT_EQ(AttentionTimeText(245), QStringLiteral("04:05"));
    EXPECT_EQ(AttentionTimeText(0), QStringLiteral("00:00"));
}

// The window lists the connected users with their computers and receipts, read again when it shows
// and on "Обновить"; the message code stays out of sight.
TEST_F(AttentionParamsTest, TheConnectedUsersAreListed)
{
    TAttentionParamsForm form(*FDM);
    form.show();
    ui::TOrmelGridDBTableView& view = *form.UsersGrid->ActiveView();
    ASSERT_TRUE(view.DataSet() && view.DataSet()->Active());
    // The expected number comes from the database itself. The left join keeps users without a
    // receipt, and a receipt whose IsCanceled is null counts as not cancelled. A user with two
    // valid receipts counts twice, so this is a number of rows and not of people.
    const int connected = std::stoi(PgValue(Db().get(),
        "select count(*) from AdmUserLogs l left join CloseInfoMonitor c on c.IP = l.LocalIP and coalesce(c.IsCanceled, 'N') <> "
        "'Y' "
        "where l.LogInOK = 'Y' and l.LogOut is null"));
    ASSERT_GT(connected, 0);
    EXPECT_EQ(view.model()->rowCount(), connected);
    QStringList shown;
    QHeaderView& h = *view.header();
    // Walks the columns by their place on the screen and turns each into its logical index, so the
    // captions come in the order the user sees, with hidden columns left out.
    for (int v = 0; v < h.count(); ++v)
        if (!h.isSectionHidden(h.logicalIndex(v)))
            shown << view.model()->headerData(h.logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(shown,
        (QStringList {QStringLiteral("Пользователь"), QStringLiteral("Имя компьютера"), QStringLiteral("IP-адрес"),
            QStringLiteral("Получено")}));
    {
        PgConn c = Db();
        // LogOut is not given and so stays null, which together with LogInOK 'Y' makes the row a
        // connected user under the condition used above.
        PgExec(c.get(),
            "insert into AdmUserLogs (ID, AdmUser_ID, UserName, LogIn, LogInOK, LocalIP, LocalComputerName) "
            "values (990001, 3, 'ivanova', now(), 'Y', '10.0.0.7', 'PC-7')");
    }
    form.LMDButton2->click();
    // The view taken before the click is still used here: the refresh reloads its rows and must
    // not replace the view.
    EXPECT_EQ(view.model()->rowCount(), connected + 1);
}

} // namespace
