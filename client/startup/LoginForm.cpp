#include "client/startup/LoginForm.h"

#include "client/startup/KeyboardState.h"

#include "client/forms/FormDecl.h"

#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/ProgramVersion.h"
#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "rpc/RemoteAppServer.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace ormel::client {

namespace {

const QString kUnknown = QStringLiteral("Неизвестно");
const QString kCaption = QStringLiteral("Параметры подключения");

QString LoginIniPath(bool ASecond = false)
{
    return GlobalInfo().Dirs.AppDir + (ASecond ? QStringLiteral("OLVLoginRB.ini") : QStringLiteral("OLVLogin.ini"));
}

bool IsSet(const QString& AText)
{
    return !AText.isEmpty() && AText != kUnknown;
}

QString KerberosRealm()
{
    QFile f(QStringLiteral("/etc/krb5.conf"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression re(QStringLiteral("^\\s*default_realm\\s*=\\s*(\\S+)"), QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(f.readAll())).captured(1);
}

} // namespace

std::function<QStringList()> LoginCommandLine = [] { return QCoreApplication::arguments().mid(1); };

TWorkstationIdentity ReadWorkstationIdentity()
{
    TWorkstationIdentity id;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            id.LocalIP = a.toString();
            break;
        }
    if (id.LocalIP.isEmpty())
        id.LocalIP = QStringLiteral("127.0.0.1");
    id.DomainName = KerberosRealm();
    id.LocalComputerName = QHostInfo::localHostName().left(16);
    id.LocalUserName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).left(257);
    return id;
}

namespace {

// The window's components: the user and the keyboard, the two databases, the buttons, the server's
// settings that "Параметры >>>" opens.
forms::TNode LoginLayout()
{
    using Self = TLoginForm;
    using forms::Button, forms::Custom, forms::Field, forms::Group, forms::Label, forms::Panel, forms::Row, forms::Stretch;
    using forms::TLayout;
    return Panel(TLayout::Vertical,
        {Panel(TLayout::Form,
             {Field(ORMEL_MEMBER(UserNameComboBox), "", QStringLiteral("Имя пользователя:")),
                 Field(ORMEL_MEMBER(PasswordEdit), "", QStringLiteral("Пароль:")),
                 Panel(TLayout::Horizontal,
                     {Label(QStringLiteral("Язык:")), Custom(ORMEL_MEMBER(LangLabel)), Label(QStringLiteral("Caps Lock:")),
                         Custom(ORMEL_MEMBER(GreenImage)), Custom(ORMEL_MEMBER(GrayImage)), Stretch()})}),
            Group(ORMEL_MEMBER(RbPanel), QStringLiteral("База данных"), TLayout::Horizontal,
                {Button(ORMEL_MEMBER(WorkRBtn), QStringLiteral("Основная БД")), Button(ORMEL_MEMBER(RBRBtn), QString()),
                    Stretch()}),
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                {Button(ORMEL_MEMBER(ParamsBtn), QStringLiteral("Параметры >>>")), Stretch(),
                    Button(ORMEL_MEMBER(ConnectBtn), QStringLiteral("Подключить"))}),
            Group(ORMEL_MEMBER(ServerPanel), QString(), TLayout::Form,
                {Row(QStringLiteral("Компьютер сервера:"),
                     {Field(ORMEL_MEMBER(CompNameEdit), ""), Button(ORMEL_MEMBER(CompNameBtn), QStringLiteral("..."))}),
                    Field(ORMEL_MEMBER(ServerNameComboBox), "", QStringLiteral("Имя сервера:")),
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(SConnRBtn), QStringLiteral("Сокет")),
                            Button(ORMEL_MEMBER(WConnRBtn), QStringLiteral("Интернет")),
                            Button(ORMEL_MEMBER(DConnRBtn), QStringLiteral("DCOM")), Stretch()})}),
            Stretch()});
}

QPixmap Light(const QColor& AColor)
{
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AColor);
    p.setPen(AColor.darker(140));
    p.drawEllipse(1, 1, 10, 10);
    return dot;
}

} // namespace

TLoginForm::TLoginForm(TDM& ADM, QWidget* AParent)
    : QDialog(AParent)
    , FDM(ADM)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    static const forms::TNode kLayout = LoginLayout();
    forms::Build(*this, kLayout, this);
    FormCreate();
}

void TLoginForm::FormCreate()
{
    UserNameComboBox->setEditable(true);
    UserNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    LangLabel->setText(QStringLiteral(" Ru"));
    GreenImage->setPixmap(Light(QColor(0x2E, 0xB8, 0x4B)));
    GrayImage->setPixmap(Light(QColor(0xB0, 0xB0, 0xB0)));
    WorkRBtn->setChecked(true);
    BtnPanel->layout()->setContentsMargins(0, 0, 0, 0);
    ParamsBtn->setAutoDefault(false);
    ConnectBtn->setDefault(true);
    CompNameEdit->setText(kUnknown);
    CompNameBtn->setAutoDefault(false);
    // nothing lists the computers of the network here: the field takes a name or an address
    CompNameBtn->setEnabled(false);
    ServerNameComboBox->setEditable(true);
    ServerNameComboBox->setEditText(QStringLiteral("Ormhost.DM"));
    ServerNameComboBox->setEnabled(false);
    DConnRBtn->setChecked(true);

    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    UserNameComboBox->OnInitPopup = [this] { UserNameComboBoxPropertiesInitPopup(); };
    connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtnClick(); });
    connect(ParamsBtn, &QPushButton::clicked, this, [this] { ParamsBtnClick(); });
    setFixedWidth(420);
    WithRB = QFile::exists(LoginIniPath(true));
    if (WithRB) {
        const QStringList args = LoginCommandLine ? LoginCommandLine() : QStringList();
        for (const QString& a : args) {
            ui::ShowWarningMsg(a);
            if (a.compare(QLatin1String("-RB"), Qt::CaseInsensitive) == 0)
                RBRBtn->setChecked(true);
        }
    } else
        RbPanel->hide();
    LoadSettings(WithRB && RBRBtn->isChecked());
    // the other database's settings come in with its button
    connect(WorkRBtn, &QRadioButton::clicked, this, [this] { WorkRBtnClick(); });
    connect(RBRBtn, &QRadioButton::clicked, this, [this] { RBRBtnClick(); });
}

void TUserNameComboBox::showPopup()
{
    if (OnInitPopup)
        OnInitPopup();
    QComboBox::showPopup();
}

void TLoginForm::WorkRBtnClick()
{
    LoadSettings(false);
}

void TLoginForm::RBRBtnClick()
{
    LoadSettings(true);
}

void TLoginForm::TimerTimer()
{
    ShowKeyboardLayout();
}

void TLoginForm::UserNameComboBoxPropertiesInitPopup()
{
    LoadUsers();
}

TLoginForm::~TLoginForm()
{
    try {
        SaveSettings();
    } catch (const std::exception&) {
    }
}

void TLoginForm::SetConnection(
    rpc::TSocketConnection* ASConnection, rpc::TOrmelDCOMConnection* ADConnection, rpc::TWebConnection* AWConnection)
{
    LoginSConnection = ASConnection;
    LoginDConnection = ADConnection;
    LoginWConnection = AWConnection;
}

void TLoginForm::LoadSettings(bool ASecond)
{
    const QSettings ini(LoginIniPath(ASecond), QSettings::IniFormat);
    const QSettings user(ASecond ? LoginIniPath(true) : GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    UserNameComboBox->setEditText(
        user.value(QStringLiteral("Login/UserNameComboBox_Text"), ASecond ? QStringLiteral("Пользователь") : QString())
            .toString());
    CompNameEdit->setText(ini.value(QStringLiteral("Login/CompNameEdit_Text"), kUnknown).toString());
    ServerNameComboBox->setEditText(
        ini.value(QStringLiteral("Login/ServerNameComboBox_Text"), QStringLiteral("Ormhost.DM")).toString());
    if (WithRB) {
        const QSettings rb(LoginIniPath(true), QSettings::IniFormat);
        WorkRBtn->setText(rb.value(QStringLiteral("Login/WorkRBtn_Caption"), QStringLiteral("Основная БД")).toString());
        RBRBtn->setText(rb.value(QStringLiteral("Login/RBRBtn_Caption"), QStringLiteral("Резервная БД")).toString());
    }
    const auto checked = [&](const char* key) {
        return ini.value(QStringLiteral("Login/") + QLatin1String(key), QStringLiteral("False"))
                   .toString()
                   .compare(QLatin1String("True"), Qt::CaseInsensitive)
            == 0;
    };
    if (checked("SConnRBtn_Checked"))
        SConnRBtn->setChecked(true);
    else if (checked("WConnRBtn_Checked"))
        WConnRBtn->setChecked(true);
    else
        DConnRBtn->setChecked(true);
}

void TLoginForm::SaveSettings()
{
    const bool second = WithRB && RBRBtn->isChecked();
    QSettings ini(LoginIniPath(second), QSettings::IniFormat);
    // the second database keeps its user name in its own file
    std::unique_ptr<QSettings> own
        = second ? nullptr : std::make_unique<QSettings>(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    QSettings& user = own ? *own : ini;
    user.setValue(QStringLiteral("Login/UserNameComboBox_Text"), UserNameComboBox->currentText());
    ini.setValue(QStringLiteral("Login/CompNameEdit_Text"), CompNameEdit->text());
    ini.setValue(QStringLiteral("Login/ServerNameComboBox_Text"), ServerNameComboBox->currentText());
    if (second) {
        ini.setValue(QStringLiteral("Login/WorkRBtn_Caption"), WorkRBtn->text());
        ini.setValue(QStringLiteral("Login/RBRBtn_Caption"), RBRBtn->text());
    }
    const auto text = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    ini.setValue(QStringLiteral("Login/WConnRBtn_Checked"), text(WConnRBtn->isChecked()));
    ini.setValue(QStringLiteral("Login/DConnRBtn_Checked"), text(DConnRBtn->isChecked()));
    ini.setValue(QStringLiteral("Login/SConnRBtn_Checked"), text(SConnRBtn->isChecked()));
}

void TLoginForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    OldCompName.clear();
    OldServerName.clear();
    if (IsSet(CompNameEdit->text().trimmed()) && IsSet(ServerNameComboBox->currentText().trimmed())) {
        ServerPanel->hide();
        ParamsBtn->setText(QStringLiteral("Параметры >>>"));
        IsSetupVisible = false;
        UserNameComboBox->setFocus();
    } else
        ShowSettings();
    ShowKeyboardLayout();
    PasswordEdit->setFocus();
    Timer->start();
    adjustSize();
}

void TLoginForm::ShowKeyboardLayout()
{
    // the input method's language; a process without one keeps the Russian default
    const QString lang = QGuiApplication::inputMethod()->locale().name().left(2);
    if (lang.size() == 2)
        LangLabel->setText(QLatin1Char(' ') + lang.left(1).toUpper() + lang.mid(1));
    const bool caps = CapsLockOn();
    GreenImage->setVisible(caps);
    GrayImage->setVisible(!caps);
}

void TLoginForm::keyPressEvent(QKeyEvent* AEvent)
{
    QDialog::keyPressEvent(AEvent);
    ShowKeyboardLayout();
}

void TLoginForm::ShowSettings()
{
    OldCompName = CompNameEdit->text().trimmed().toUpper();
    OldServerName = ServerNameComboBox->currentText().trimmed().toUpper();
    OldSConn = SConnRBtn->isChecked();
    OldWConn = WConnRBtn->isChecked();
    ServerPanel->show();
    adjustSize();
    CompNameEdit->setFocus();
    CompNameEdit->selectAll();
    IsSetupVisible = true;
    ParamsBtn->setText(QStringLiteral("Параметры <<<"));
}

bool TLoginForm::SettingsChanged() const
{
    return CompNameEdit->text().trimmed().toUpper() != OldCompName
        || ServerNameComboBox->currentText().trimmed().toUpper() != OldServerName || SConnRBtn->isChecked() != OldSConn
        || WConnRBtn->isChecked() != OldWConn;
}

void TLoginForm::HideSettings(bool AChanged)
{
    if ((!AChanged && FLoginConnection && FLoginConnection->Connected()) || Connect()) {
        ServerPanel->hide();
        adjustSize();
        UserNameComboBox->setFocus();
        ParamsBtn->setText(QStringLiteral("Параметры >>>"));
        IsSetupVisible = false;
    } else
        CompNameEdit->setFocus();
}

void TLoginForm::ParamsBtnClick()
{
    if (IsSetupVisible)
        HideSettings(SettingsChanged());
    else
        ShowSettings();
}

rpc::TDispatchConnection* TLoginForm::ChosenConnection() const
{
    if (SConnRBtn->isChecked())
        return LoginSConnection;
    if (WConnRBtn->isChecked())
        return LoginWConnection;
    return LoginDConnection;
}

bool TLoginForm::Connect()
{
    FLoginConnection = ChosenConnection();
    const QString c = CompNameEdit->text().trimmed();
    const QString s = ServerNameComboBox->currentText().trimmed();
    bool ok = FLoginConnection && IsSet(c) && IsSet(s);
    TGlobalInfo& g = GlobalInfo();
    if (!g.RemoteSessionGUID.isEmpty()) {
        try {
            FDM.GetDMAppServer().Call(QStringLiteral("CloseSession"));
        } catch (const std::exception&) {
        }
        // the next connection opens a session of its own, not a re-attachment of the closed one
        g.RemoteSessionGUID.clear();
    }
    for (rpc::TDispatchConnection* conn : {static_cast<rpc::TDispatchConnection*>(LoginSConnection),
             static_cast<rpc::TDispatchConnection*>(LoginDConnection), static_cast<rpc::TDispatchConnection*>(LoginWConnection)})
        if (conn) {
            conn->SetConnected(false);
            conn->SetSessionKey({});
        }
    if (ok) {
        if (FLoginConnection == LoginSConnection) {
            if (c.contains(QLatin1Char('.')))
                LoginSConnection->SetAddress(c);
            else
                LoginSConnection->SetHost(c);
        } else if (FLoginConnection == LoginDConnection)
            LoginDConnection->SetComputerName(c);
        else
            LoginWConnection->SetURL(QStringLiteral("http://") + c + QStringLiteral("/httpSrvr.dll"));
        FLoginConnection->SetServerName(s);
        setWindowTitle(QStringLiteral("Попытка подключения..."));
        if (FLoginConnection != LoginWConnection && c.contains(QLatin1Char('/')))
            ok = false;
        else {
            try {
                FDM.SetCurrentConnection(FLoginConnection);
                FLoginConnection->SetConnected(true);
            } catch (const EAbort&) {
                ok = false;
            } catch (const std::exception& e) {
                if (isVisible())
                    ui::ShowErrorMsg(
                        QStringLiteral("Ошибка подключения к серверу (") + QString::fromUtf8(e.what()) + QLatin1Char(')'));
                ok = false;
            }
        }
        setWindowTitle(kCaption);
    }
    if (!ok) {
        ui::ShowErrorMsg(QStringLiteral("Нет соединения с сервером!\r\nПроверьте настройки подключения и попробуйте заново!"));
        reject();
    }
    return ok;
}

void TLoginForm::LoadUsers()
{
    if (!((!IsSetupVisible || !SettingsChanged()) && FLoginConnection && FLoginConnection->Connected()) && !Connect())
        return;
    try {
        if (FLoginConnection->AppServer().Call(QStringLiteral("InitConnection"), QHostInfo::localHostName()).AsInteger() != 1)
            throw EOrmelError(QStringLiteral("Не удалось подключиться к базе данных"));
        rpc::TRemoteAppServer server(*FLoginConnection);
        db::TClientDataSet users;
        users.SetRemoteServer(&server);
        users.SetProviderName(QStringLiteral("rUsersProv"));
        users.FetchParams();
        if (db::TParam* p = users.Params().FindParam(QStringLiteral("WithDel")))
            p->SetAsString(QStringLiteral("N"));
        if (db::TParam* p = users.Params().FindParam(QStringLiteral("OnlyActiveUsers")))
            p->SetAsString(QStringLiteral("Y"));
        users.Open();
        const QString typed = UserNameComboBox->currentText();
        UserNameComboBox->clear();
        for (users.First(); !users.Eof(); users.Next())
            UserNameComboBox->addItem(
                users.FieldByName(QStringLiteral("Name")).AsString(), users.FieldByName(QStringLiteral("ID")).AsInteger());
        UserNameComboBox->model()->sort(0);
        UserNameComboBox->setEditText(typed.isEmpty() && UserNameComboBox->count() > 0 ? UserNameComboBox->itemText(0) : typed);
        UserNameComboBox->setFocus();
    } catch (const EOrmelError& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка получения списка пользователей!\r\n") + e.Message());
    }
}

QString TLoginForm::OtherInfo() const
{
    const QString kind = FLoginConnection == LoginSConnection ? QStringLiteral("_Socket")
        : FLoginConnection == LoginWConnection                ? QStringLiteral("_Web")
                                                              : QStringLiteral("_DCom");
    return kind + QStringLiteral(" Вер. ") + AppVersionText() + QLatin1Char('.') + AppReleaseText();
}

void TLoginForm::ConnectBtnClick()
{
    if (!((!IsSetupVisible || !SettingsChanged()) && FLoginConnection && FLoginConnection->Connected()) && !Connect())
        return;
    const TWorkstationIdentity id = ReadWorkstationIdentity();
    FDM.SetCurrentConnection(FLoginConnection);
    for (rpc::TDispatchConnection* conn : {static_cast<rpc::TDispatchConnection*>(LoginSConnection),
             static_cast<rpc::TDispatchConnection*>(LoginDConnection), static_cast<rpc::TDispatchConnection*>(LoginWConnection)})
        if (conn && conn != FLoginConnection)
            conn->SetConnected(false);
    TGlobalInfo& g = GlobalInfo();
    try {
        rpc::TAppServer& server = FDM.GetDMAppServer();
        Variant err;
        const int32_t r = server
                              .Call(QStringLiteral("Login"), UserNameComboBox->currentText(), PasswordEdit->text(), id.LocalIP,
                                  id.DomainName, id.LocalComputerName, id.LocalUserName, QString(), OtherInfo(), err)
                              .AsInteger();
        if (r != 0)
            throw EOrmelError(err.AsString());
        FConnectionString = server.Call(QStringLiteral("GetConnectionString"), int32_t(0)).AsString();
        g.CanUseFIAS = server.Call(QStringLiteral("CanUseFIAS")).AsInteger() == 1;
        g.UserID = server.Get(QStringLiteral("UserID")).AsInteger();
        g.UserName = UserNameComboBox->currentText();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        if (msg.contains(QStringLiteral("парол")))
            ui::ShowErrorMsg(msg);
        else
            ui::ShowErrorMsg(QStringLiteral("Ошибка подключения (") + msg + QLatin1Char(')'));
        return;
    }
    try {
        Variant active, startedOn, escapeTime, escapeTimeLeft;
        FDM.GetDMAppServer().Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escapeTime, escapeTimeLeft);
        if (active.AsBoolean()
            && ui::MessageDlgButtons(QStringLiteral("Вход в систему сейчас запрещен! Выйти из системы?"), ui::miWarning,
                   {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
                != 2) {
            reject();
            return;
        }
    } catch (const std::exception&) {
    }
    accept();
}

} // namespace ormel::client
