#include "client/shell/ConfigForm.h"

#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/StyleHub.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client {

namespace {

const QStringList kEditStyles {QStringLiteral("3D"), QStringLiteral("Flat"), QStringLiteral("Office11"), QStringLiteral("Single"),
    QStringLiteral("Thick"), QStringLiteral("UltraFlat"), QStringLiteral("Без оформления")};
const QStringList kStyles {
    QStringLiteral("Flat"), QStringLiteral("Office11"), QStringLiteral("Standard"), QStringLiteral("UltraFlat")};

struct TCheckRow {
    QCheckBox* TConfigFrm::*Box;
    const char* Name;
    const char* Caption;
    bool TOrmelClientConfig::*Setting;
};
// The check boxes of the first tab in their order; after the eighth come the two thread choices.
const TCheckRow kChecks[] = {
    {&TConfigFrm::lookupCacheCB, "lookupCacheCB", "Кешировать значения справочных полей (LookupCache)",
        &TOrmelClientConfig::LookupCache},
    {&TConfigFrm::MainFilterCB, "MainFilterCB", "В основном окне перед открытием реестра показывать форму фильтрации",
        &TOrmelClientConfig::MainFilter},
    {&TConfigFrm::StoreFilterCB, "StoreFilterCB", "Восстанавливать предыдущие настройки фильтрации при повторном использовании",
        &TOrmelClientConfig::StoreFilter},
    {&TConfigFrm::goToSaveIDCB, "goToSaveIDCB", "Пытаться восстанавливать текущий объект учета (позицию в списке) при обновлении",
        &TOrmelClientConfig::GoToSaveID},
    {&TConfigFrm::AutoCorrectCrossPeriodsCB, "AutoCorrectCrossPeriodsCB",
        "Автоматически закрывать период действия старого значения при вводе нового",
        &TOrmelClientConfig::AutoCorrectCrossPeriods},
    {&TConfigFrm::LogModeCB, "LogModeCB", "Запуск в режиме протоколирования ошибок приложения", &TOrmelClientConfig::LogMode},
    {&TConfigFrm::AppartSubFormGroupCB, "AppartSubFormGroupCB",
        "Автоматически группировать список объектов на балансе и в пользовании по реестру",
        &TOrmelClientConfig::AppartSubFormGroup},
    {&TConfigFrm::ObjBalOnTabCB, "ObjBalOnTabCB", "Отображать список объектов на балансе на отдельных закладках по видам реестра",
        &TOrmelClientConfig::ObjBalOnTab},
    {&TConfigFrm::DogSubFormGroupCB, "DogSubFormGroupCB",
        "Автоматически группировать договоры в карточке субъекта по типу договора", &TOrmelClientConfig::DogSubFormGroup},
    {&TConfigFrm::CloseSubObjPanelCB, "CloseSubObjPanelCB", "Скрывать блок \"Подобъекты\" при открытии карточки объекта",
        &TOrmelClientConfig::CloseSubObjPanel},
    {&TConfigFrm::DisableDefEndDatIskEtapCB, "DisableDefEndDatIskEtapCB",
        "Отключить автоматическое заполнение даты окончания этапа претензионной работы",
        &TOrmelClientConfig::DisableDefEndDatIskEtap},
    {&TConfigFrm::DisableCheckFizINNCB, "DisableCheckFizINNCB", "Отключить предупреждение об отсутствии ИНН у физических лиц",
        &TOrmelClientConfig::DisableCheckFizINN},
    {&TConfigFrm::ckShowAdvice, "ckShowAdvice", "Показывать окно \"Совет дня...\" при запуске программы",
        &TOrmelClientConfig::ShowAdvice},
    {&TConfigFrm::ckShowNewVersionInfo, "ckShowNewVersionInfo", "Показывать сообщения об обновлении программы",
        &TOrmelClientConfig::ShowNewVersionInfo},
};

QString ColorName(int ARgb)
{
    return QColor(QRgb(ARgb)).name();
}

} // namespace

std::vector<TSkinParaRec> ReadSkinFiles(const QString& ASkinsDir)
{
    std::vector<TSkinParaRec> r;
    const QDir dir(ASkinsDir);
    for (const QString& file : dir.entryList({QStringLiteral("*.skinres")}, QDir::Files, QDir::Name)) {
        const QSettings skin(dir.filePath(file), QSettings::IniFormat);
        for (const QString& name : skin.childGroups())
            r.push_back({name, file});
    }
    return r;
}

TStyleChoice StyleChoiceOf(int AIdx)
{
    const int flatEdit = int(kEditStyles.indexOf(QStringLiteral("Flat")));
    const int flat = int(kStyles.indexOf(QStringLiteral("Flat")));
    switch (AIdx) {
    case 0: return {flatEdit, flat, flat, flat, 1, 1, 1, 0}; // "Стандартный"
    case 2: return {flatEdit, flat, flat, flat, 1, 1, 1, 1}; // "Стиль ОС"
    case 4: return {flatEdit, flat, flat, flat, 0, 0, 0, 0}; // "Плоский"
    case 5: // "Ультра-плоский": the tabs stay flat
        return {int(kEditStyles.indexOf(QStringLiteral("UltraFlat"))), int(kStyles.indexOf(QStringLiteral("UltraFlat"))),
            int(kStyles.indexOf(QStringLiteral("UltraFlat"))), flat, 0, 0, 0, 0};
    default: return {-1, -1, -1, -1, 0, 0, 0, 0}; // "Скин", "Пользовательский"
    }
}

TConfigFrm::TConfigFrm(TOrmelClientConfig& AConfig, bool AAdministrator, QWidget* AOwner)
    : QDialog(AOwner)
    , FConfig(AConfig)
{
    setObjectName(QStringLiteral("ConfigFrm"));
    setWindowTitle(QStringLiteral("Параметры системы"));
    Warn = [](const QString& t) { ui::ShowWarningMsg(t); };
    ShowError = [](const QString& t) { ui::ShowErrorMsg(t); };
    AskColour = [](const QString& t) {
        return ui::MessageDlgButtons(
            t, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3);
    };
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs, 1);

    auto page = [this](const QString& ACaption) {
        auto* w = new QWidget(Tabs);
        Tabs->addTab(w, ACaption);
        auto* l = new QVBoxLayout(w);
        return l;
    };
    auto check = [this](QVBoxLayout* AL, const char* AName, const QString& ACaption, bool AValue) {
        auto* c = new QCheckBox(ACaption, this);
        c->setObjectName(QString::fromLatin1(AName));
        c->setChecked(AValue);
        AL->addWidget(c);
        return c;
    };
    auto combo = [this](const char* AName, const QStringList& AItems) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(AName));
        c->addItems(AItems);
        return c;
    };
    const TOrmelClientConfig& c = AConfig;

    QVBoxLayout* main = page(QStringLiteral("Основные"));
    auto* threads = new QFormLayout;
    for (size_t i = 0; i < std::size(kChecks); ++i) {
        const TCheckRow& r = kChecks[i];
        this->*r.Box = check(main, r.Name, QString::fromUtf8(r.Caption), c.*r.Setting);
        if (i == 7)
            main->addLayout(threads);
    }
    lookupCacheCB->setEnabled(false);
    WithUNPRefreshItogThreadCB
        = combo("WithUNPRefreshItogThreadCB", {QStringLiteral("По умолчанию"), QStringLiteral("Да"), QStringLiteral("Нет")});
    WithUNPRefreshItogThreadCB->setCurrentText(c.WithUNPRefreshItogThread);
    RefreshItogThreadPriorityCB = combo("RefreshItogThreadPriorityCB",
        {QStringLiteral("По умолчанию"), QStringLiteral("Очень маленький"), QStringLiteral("Маленький"),
            QStringLiteral("Нормальный"), QStringLiteral("Высокий"), QStringLiteral("Очень высокий")});
    RefreshItogThreadPriorityCB->setCurrentText(c.RefreshItogThreadPriority);
    threads->addRow(QStringLiteral("Расчет итогов по платежам в параллельном потоке"), WithUNPRefreshItogThreadCB);
    threads->addRow(QStringLiteral("Приоритет потока"), RefreshItogThreadPriorityCB);
    main->addStretch(1);

    QVBoxLayout* styles = page(QStringLiteral("Стили"));
    auto* form = new QFormLayout;
    styles->addLayout(form);
    cbCurrentStyle = combo("cbCurrentStyle",
        {QStringLiteral("Стандартный"), QStringLiteral("Скин"), QStringLiteral("Стиль ОС"), QStringLiteral("Пользовательский"),
            QStringLiteral("Плоский"), QStringLiteral("Ультра-плоский")});
    form->addRow(QStringLiteral("Стиль оформления:"), cbCurrentStyle);
    cbCurrentSkin = combo("cbCurrentSkin", {});
    form->addRow(QString(), cbCurrentSkin);
    auto styleRow = [&](const char* AName, const char* ACheck, const QStringList& AItems, const QString& ACaption, int AValue,
                        bool ANative, QComboBox*& ACombo, QCheckBox*& ABox) {
        ACombo = combo(AName, AItems);
        ACombo->setCurrentIndex(std::clamp(AValue, 0, int(AItems.size()) - 1));
        ABox = new QCheckBox(QStringLiteral("Стиль ОС"), this);
        ABox->setObjectName(QString::fromLatin1(ACheck));
        ABox->setChecked(ANative);
        auto* row = new QHBoxLayout;
        row->addWidget(ACombo, 1);
        row->addWidget(ABox);
        form->addRow(ACaption, row);
        QComboBox* list = ACombo;
        connect(ABox, &QCheckBox::clicked, list, [list](bool AOn) { list->setEnabled(!AOn); });
    };
    styleRow("cbEditStyle", "ckEditStyle", kEditStyles, QStringLiteral("Оформление полей ввода данных:"), c.StyleEdit,
        c.StyleEditNative, cbEditStyle, ckEditStyle);
    styleRow("cbButtonStyle", "ckButtonStyle", kStyles, QStringLiteral("Оформление кнопок и радиокнопок:"), c.StyleButton,
        c.StyleButtonNative, cbButtonStyle, ckButtonStyle);
    styleRow("cbGridStyle", "ckGridStyle", kStyles, QStringLiteral("Оформление таблицы:"), c.StyleGrid, c.StyleGridNative,
        cbGridStyle, ckGridStyle);
    styleRow("cbTabStyle", "ckTabStyle", kStyles, QStringLiteral("Оформление вкладок:"), c.StyleTab, c.StyleTabNative, cbTabStyle,
        ckTabStyle);
    cxComboBox3
        = combo("cxComboBox3", {QStringLiteral("Стандартный"), QStringLiteral("Классический"), QStringLiteral("Office 2013")});
    cxComboBox3->setCurrentIndex(std::clamp(c.StyleIcons, 0, 2));
    form->addRow(QStringLiteral("Набор иконок:"), cxComboBox3);
    ChosenColor = c.BgColor != 0 ? c.BgColor : DefaultBgColor();
    ColorBtn = new QPushButton(ColorName(ChosenColor), this);
    ColorBtn->setObjectName(QStringLiteral("ColorCBox"));
    RestoreColorBtn = new QPushButton(QStringLiteral("Восстановить"), this);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(ColorBtn, 1);
    colorRow->addWidget(RestoreColorBtn);
    ColorLabel = new QLabel(QStringLiteral("Цвет фона:"), this);
    form->addRow(ColorLabel, colorRow);
    connect(ColorBtn, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor(QRgb(ChosenColor)), this);
        if (chosen.isValid()) {
            ChosenColor = int(chosen.rgb() & 0xFFFFFF);
            ColorBtn->setText(ColorName(ChosenColor));
        }
    });
    connect(RestoreColorBtn, &QPushButton::clicked, this, [this] {
        ChosenColor = DefaultBgColor();
        ColorBtn->setText(ColorName(ChosenColor));
    });
    auto fontRow = [&](const QString& ACaption, const QString& AFont, int ASize, QFontComboBox*& AName, QSpinBox*& ASizeEdit,
                       QLabel*& ASample, int AGroup) {
        AName = new QFontComboBox(this);
        AName->setCurrentFont(QFont(AFont));
        ASizeEdit = new QSpinBox(this);
        ASizeEdit->setRange(5, 25);
        ASizeEdit->setValue(ASize > 0 ? ASize : 8);
        ASample = new QLabel(QStringLiteral("Пример шрифта"), this);
        auto* row = new QHBoxLayout;
        row->addWidget(AName, 1);
        row->addWidget(ASizeEdit);
        row->addWidget(ASample);
        form->addRow(ACaption, row);
        connect(AName, &QFontComboBox::currentFontChanged, this, [this, AGroup] { DrawSample(AGroup); });
        connect(ASizeEdit, &QSpinBox::valueChanged, this, [this, AGroup] { DrawSample(AGroup); });
    };
    fontRow(QStringLiteral("Шрифт таблиц:"), c.GridFont, c.GridFontSize, GridFontEdit, GridFontSizeEdit, GridFontSample, 0);
    GridFontEdit->setObjectName(QStringLiteral("GridFontEdit"));
    fontRow(QStringLiteral("Основной шрифт программы:"), c.GlobalFont, c.GlobalFontSize, cxFontNameComboBox1, cxSpinEdit2,
        GlobalFontSample, 1);
    cxFontNameComboBox1->setToolTip(QStringLiteral("Шрифт надписей, кнопок и т.д."));
    fontRow(QStringLiteral("Шрифт полей ввода данных:"), c.FontForEdit, c.FontSizeForEdit, cxFontNameComboBox2, cxSpinEdit3,
        EditFontSample, 2);
    cbScrollBarStyle = combo("cbScrollBarStyle", {QStringLiteral("Classic"), QStringLiteral("Touch"), QStringLiteral("Hybrid")});
    cbScrollBarStyle->setCurrentIndex(std::clamp(c.ScrollBarStyle, 0, 2));
    form->addRow(QStringLiteral("Стиль полос прокрутки:"), cbScrollBarStyle);
    styles->addStretch(1);

    QVBoxLayout* extra = page(QStringLiteral("Дополнительные"));
    auto group = [&](const QString& ATitle) {
        auto* g = new QGroupBox(ATitle, this);
        extra->addWidget(g);
        return new QFormLayout(g);
    };
    QFormLayout* effects = group(QStringLiteral("Эффекты"));
    cxSpinEdit1 = new QSpinBox(this);
    cxSpinEdit1->setObjectName(QStringLiteral("cxSpinEdit1"));
    cxSpinEdit1->setRange(100, 120);
    cxSpinEdit1->setSuffix(QStringLiteral(" %"));
    cxSpinEdit1->setValue(c.ScaleSizePrc);
    effects->addRow(QStringLiteral("Масштабирование окон"), cxSpinEdit1);
    auto pathRow = [&](QFormLayout* AForm, const char* AName, const QString& ACaption, const QString& AValue,
                       const QString& ATitle, const QString& AFilter) {
        auto* edit = new QLineEdit(AValue, this);
        edit->setObjectName(QString::fromLatin1(AName));
        edit->setReadOnly(true);
        auto* browse = new QToolButton(this);
        browse->setText(QStringLiteral("..."));
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browse);
        AForm->addRow(ACaption, row);
        connect(browse, &QToolButton::clicked, this, [this, edit, ATitle, AFilter] {
            const QString f = QFileDialog::getOpenFileName(
                this, ATitle, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), AFilter);
            if (!f.isEmpty())
                edit->setText(f);
        });
        return edit;
    };
    QADEPathEdit = pathRow(group(QStringLiteral("Связь с системой документооборота ЛУМЕ-КВАДЕ")), "QADEPathEdit",
        QStringLiteral("Путь к исполняемому файлу КВАДЕ (Если пусто, то путь по умолчанию)"), c.LocalQADEPath,
        QStringLiteral("Список"), QStringLiteral("Все файлы (*)"));
    QFormLayout* defaults = group(QStringLiteral("Значения по умолчанию"));
    DirPostEdit = new QLineEdit(c.DirPost, this);
    DirPostEdit->setObjectName(QStringLiteral("DirPostEdit"));
    defaults->addRow(QStringLiteral("Должность руководителя"), DirPostEdit);
    SASPlanetPathEdit = pathRow(group(QStringLiteral("Связь с ГИС системой")), "SASPlanetPathEdit",
        QStringLiteral("Путь к исполняемому файлу приложения SAS.Планета"), c.SASPlanetPath,
        QStringLiteral("Выбор файла для запуска программы \"SAS.Планета\""), QStringLiteral("Исполняемые файлы (*)"));
    BuildProxyGroup(extra);
    auto* commands = new QHBoxLayout;
    LMDButton1 = new QPushButton(QStringLiteral("Восстановить генераторы"), this);
    LMDButton1->setObjectName(QStringLiteral("LMDButton1"));
    IndexingQuickFilterBtn = new QPushButton(QStringLiteral("Индексация быстрого поиска"), this);
    IndexingQuickFilterBtn->setObjectName(QStringLiteral("IndexingQuickFilterBtn"));
    commands->addWidget(LMDButton1);
    commands->addWidget(IndexingQuickFilterBtn);
    commands->addStretch(1);
    extra->addLayout(commands);
    extra->addStretch(1);
    LMDButton1->setVisible(AAdministrator);
    IndexingQuickFilterBtn->setVisible(AAdministrator);
    connect(LMDButton1, &QPushButton::clicked, this, [] {
        services::THourGlass wait;
        services::SetServerGenerators(QString());
    });
    connect(IndexingQuickFilterBtn, &QPushButton::clicked, this, [] { services::RunIndexingQuickFilter(); });

    // the four take effect at once
    connect(MainFilterCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.MainFilter = AOn; });
    connect(StoreFilterCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.StoreFilter = AOn; });
    connect(goToSaveIDCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.GoToSaveID = AOn; });
    connect(LogModeCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.LogMode = AOn; });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral(" Закрыть"), this);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    cbCurrentStyle->setCurrentIndex(std::clamp(c.CurrentStyleIdx, 0, 5));
    connect(cbCurrentStyle, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
    StyleChanged();
    FillSkins();
    if (!c.StyleSkinName.isEmpty()) {
        FSkinFileName = c.StyleSkinFile;
        FSkinName = c.StyleSkinName;
        cbCurrentSkin->setCurrentText(c.StyleSkinName);
    }
    connect(cbCurrentSkin, &QComboBox::currentIndexChanged, this, [this] { SkinChanged(); });
    for (int g = 0; g < 3; ++g)
        DrawSample(g);
    FInitFonts = FontsText();
}

QString TConfigFrm::FontsText() const
{
    return QStringList {cxFontNameComboBox1->currentFont().family(), QString::number(cxSpinEdit2->value()),
        cxFontNameComboBox2->currentFont().family(), QString::number(cxSpinEdit3->value())}
        .join(QLatin1Char('|'));
}

TConfigFrm::~TConfigFrm()
{
    try {
        Store();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TConfigFrm::BuildProxyGroup(QVBoxLayout* APage)
{
    auto* group = new QGroupBox(QStringLiteral(" Настройки прокси "), this);
    group->setObjectName(QStringLiteral("ProxyGroup"));
    APage->addWidget(group);
    auto* l = new QVBoxLayout(group);
    auto radio = [&](const char* AName, const QString& ACaption) {
        auto* r = new QRadioButton(ACaption, group);
        r->setObjectName(QString::fromLatin1(AName));
        l->addWidget(r);
        return r;
    };
    NoProxyRB = radio("NoProxyRB", QStringLiteral("Без прокси"));
    ServerProxyRB = radio("ServerProxyRB", QStringLiteral("Использовать общие настройки прокси (берутся с сервера)"));
    SystemProxyRB = radio("SystemProxyRB", QStringLiteral("Использовать системные настройки прокси"));
    ManualProxyRB = radio("ManualProxyRB", QStringLiteral("Использовать ручные настройки прокси:"));
    auto* form = new QFormLayout;
    l->addLayout(form);
    auto edit = [&](const char* AName, const QString& ACaption) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(AName));
        form->addRow(ACaption, e);
        return e;
    };
    ProxyHostEdit = edit("ProxyHostEdit", QStringLiteral("Хост:"));
    ProxyPortEdit = new QSpinBox(group);
    ProxyPortEdit->setObjectName(QStringLiteral("ProxyPortEdit"));
    ProxyPortEdit->setRange(0, 65535);
    form->addRow(QStringLiteral("Порт:"), ProxyPortEdit);
    ProxyUserEdit = edit("ProxyUserEdit", QStringLiteral("Пользователь:"));
    ProxyPassEdit = edit("ProxyPassEdit", QStringLiteral("Пароль:"));
    ProxyPassEdit->setEchoMode(QLineEdit::Password);

    const TProxySettings& p = GlobalInfo().ProxyInfo;
    switch (p.UserProxyType) {
    case uptNone: NoProxyRB->setChecked(true); break;
    case uptServer: ServerProxyRB->setChecked(true); break;
    case uptSystem: SystemProxyRB->setChecked(true); break;
    default:
        ManualProxyRB->setChecked(true);
        ProxyHostEdit->setText(p.Host);
        ProxyPortEdit->setValue(std::clamp(p.Port, 0, 65535));
        ProxyUserEdit->setText(p.User);
        ProxyPassEdit->setText(p.Password);
        break;
    }
    auto follow = [this] {
        const bool manual = ManualProxyRB->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(ProxyHostEdit), static_cast<QWidget*>(ProxyPortEdit),
                 static_cast<QWidget*>(ProxyUserEdit), static_cast<QWidget*>(ProxyPassEdit)})
            w->setEnabled(manual);
    };
    connect(ManualProxyRB, &QRadioButton::toggled, this, follow);
    follow();
}

void TConfigFrm::StoreProxy(TProxySettings& AProxy) const
{
    if (ManualProxyRB->isChecked()) {
        AProxy.UserProxyType = uptManual;
        AProxy.Host = ProxyHostEdit->text();
        AProxy.Port = ProxyPortEdit->value();
        AProxy.User = ProxyUserEdit->text();
        AProxy.Password = ProxyPassEdit->text();
    } else if (SystemProxyRB->isChecked()) {
        AProxy.UserProxyType = uptSystem;
        AProxy.TakeSystemProxy();
    } else if (ServerProxyRB->isChecked()) {
        AProxy.UserProxyType = uptServer;
        AProxy.TakeServerProxy(ServerProperty);
    } else {
        AProxy.UserProxyType = uptNone;
        AProxy.Host.clear();
        AProxy.Port = 0;
        AProxy.User.clear();
        AProxy.Password.clear();
    }
}

void TConfigFrm::FillSkins()
{
    FSkinFilesArray = {TSkinParaRec {}};
    QStringList names;
    for (const TSkinParaRec& s : ReadSkinFiles(GlobalInfo().Dirs.SkinsDir)) {
        FSkinFilesArray.push_back(s);
        names << s.SkinName;
    }
    names.sort();
    names.prepend(QStringLiteral("Default"));
    const QSignalBlocker block(cbCurrentSkin);
    cbCurrentSkin->clear();
    cbCurrentSkin->addItems(names);
    cbCurrentSkin->setCurrentIndex(0);
    FSkinFileName.clear();
    FSkinName = QStringLiteral("Default");
}

void TConfigFrm::SkinChanged()
{
    if (cbCurrentSkin->currentIndex() <= 0) {
        FSkinFileName.clear();
        FSkinName = QStringLiteral("Default");
        return;
    }
    const QString name = cbCurrentSkin->currentText();
    for (const TSkinParaRec& s : FSkinFilesArray)
        if (s.SkinName == name) {
            FSkinName = s.SkinName;
            FSkinFileName = s.SkinFile;
            return;
        }
}

void TConfigFrm::StyleChanged()
{
    const int idx = cbCurrentStyle->currentIndex();
    const TStyleChoice s = StyleChoiceOf(idx);
    QComboBox* lists[] = {cbEditStyle, cbButtonStyle, cbGridStyle, cbTabStyle};
    QCheckBox* boxes[] = {ckEditStyle, ckButtonStyle, ckGridStyle, ckTabStyle};
    const int values[] = {s.Edit, s.Button, s.Grid, s.Tab};
    const int natives[] = {s.EditNative, s.ButtonNative, s.GridNative, s.TabNative};
    for (int i = 0; i < 4; ++i) {
        if (values[i] >= 0)
            lists[i]->setCurrentIndex(values[i]);
        if (natives[i] >= 0)
            boxes[i]->setChecked(natives[i] == 1);
        lists[i]->setEnabled(idx == 3 && !boxes[i]->isChecked());
        boxes[i]->setEnabled(idx == 3);
    }
    cbCurrentSkin->setVisible(idx == 1);
    for (QWidget* w :
        {static_cast<QWidget*>(ColorLabel), static_cast<QWidget*>(ColorBtn), static_cast<QWidget*>(RestoreColorBtn)})
        w->setVisible(idx != 1);
}

void TConfigFrm::DrawSample(int AGroup)
{
    QFontComboBox* names[] = {GridFontEdit, cxFontNameComboBox1, cxFontNameComboBox2};
    QSpinBox* sizes[] = {GridFontSizeEdit, cxSpinEdit2, cxSpinEdit3};
    QLabel* samples[] = {GridFontSample, GlobalFontSample, EditFontSample};
    if (!names[AGroup] || !sizes[AGroup] || !samples[AGroup])
        return;
    QFont f = names[AGroup]->currentFont();
    f.setPointSizeF(sizes[AGroup]->value() * std::max(FConfig.ScaleSizePrc, 100) / 100.0);
    samples[AGroup]->setFont(f);
}

bool TConfigFrm::CloseQuery()
{
    const int stored = FConfig.BgColor != 0 ? FConfig.BgColor : DefaultBgColor();
    if (ChosenColor != stored) {
        const int answer = AskColour(QStringLiteral("Цвет фона изменен.\rСохранить новый цвет?"));
        if (answer != 1 && answer != 2)
            return false;
        if (answer == 1)
            FConfig.BgColor = ChosenColor;
        else
            ChosenColor = stored;
    }
    if (cxSpinEdit1->value() != FConfig.ScaleSizePrc)
        Warn(QStringLiteral("Вы изменили масштаб окон. Для применения изменений необходимо перезапустить программу."));
    if (FontsText() != FInitFonts)
        Warn(QStringLiteral("Настройка шрифта элементов программы будет применена после перезапуска программы."));
    return true;
}

void TConfigFrm::closeEvent(QCloseEvent* AEvent)
{
    if (!CloseQuery())
        AEvent->ignore();
    else
        QDialog::closeEvent(AEvent);
}

void TConfigFrm::done(int AResult)
{
    if (!CloseQuery())
        return;
    try {
        Store();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    QDialog::done(AResult);
}

void TConfigFrm::Store()
{
    if (FStored)
        return;
    FStored = true;
    TOrmelClientConfig& c = FConfig;
    for (const TCheckRow& r : kChecks)
        c.*r.Setting = (this->*r.Box)->isChecked();
    c.ScaleSizePrc = cxSpinEdit1->value();
    c.LocalQADEPath = QADEPathEdit->text();
    c.SASPlanetPath = SASPlanetPathEdit->text();
    c.DirPost = DirPostEdit->text().isEmpty() ? QStringLiteral("директора") : DirPostEdit->text();
    c.WithUNPRefreshItogThread = WithUNPRefreshItogThreadCB->currentText();
    c.RefreshItogThreadPriority = RefreshItogThreadPriorityCB->currentText();
    c.StyleIcons = cxComboBox3->currentIndex();
    c.CurrentStyleIdx = cbCurrentStyle->currentIndex();
    if (FSkinName.isEmpty() || FSkinName == QLatin1String("Default")) {
        c.StyleSkinName.clear();
        c.StyleSkinFile.clear();
    } else {
        c.StyleSkinName = FSkinName;
        c.StyleSkinFile = FSkinFileName;
    }
    c.StyleEdit = cbEditStyle->currentIndex();
    c.StyleEditNative = ckEditStyle->isChecked();
    c.StyleButton = cbButtonStyle->currentIndex();
    c.StyleButtonNative = ckButtonStyle->isChecked();
    c.StyleGrid = cbGridStyle->currentIndex();
    c.StyleGridNative = ckGridStyle->isChecked();
    c.StyleTab = cbTabStyle->currentIndex();
    c.StyleTabNative = ckTabStyle->isChecked();
    c.GridFont = GridFontEdit->currentFont().family();
    c.GridFontSize = GridFontSizeEdit->value();
    c.GlobalFont = cxFontNameComboBox1->currentFont().family();
    c.GlobalFontSize = cxSpinEdit2->value();
    c.FontForEdit = cxFontNameComboBox2->currentFont().family();
    c.FontSizeForEdit = cxSpinEdit3->value();
    c.ScrollBarStyle = cbScrollBarStyle->currentIndex();
    // the server is asked first: when it cannot tell, nothing is saved
    TProxySettings proxy = GlobalInfo().ProxyInfo;
    StoreProxy(proxy);
    GlobalInfo().ProxyInfo = proxy;
    QString proxyError;
    if (!GlobalInfo().Files.OrmelIni.isEmpty()) {
        try {
            proxy.Save();
        } catch (const EOrmelError& e) {
            proxyError = e.Message();
        }
        c.SaveClientConfig();
    }
    // the style "Скин" takes the chosen skin, any other the platform's own look
    StyleHub().ApplySkin(c.CurrentStyleIdx != 1, c.StyleSkinFile, c.StyleSkinName);
    if (!proxyError.isEmpty())
        throw EOrmelError(proxyError);
}

} // namespace ormel::client
