/*
 * Shows the client's settings in a tabbed dialog and writes them back when it closes. FormCreate
 * copies FConfig and the global proxy settings into the widgets, and only then connects the
 * handlers that react to changes. Closing goes through CloseQuery, which settles the background
 * colour and gives restart notices, and then through Store, which fills FConfig, saves the files
 * and applies the looks to the running program. Store works once per window, whether done or the
 * destructor calls it. The style, skin and font handlers keep dependent controls and samples in
 * step meanwhile.
 */
#include "client/shell/ConfigForm.h"

#include "client/forms/FormDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/StyleHub.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"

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

// The settings keep the index into this list, not the name, so a changed order would give saved
// settings another meaning.
const QStringList kEditStyles {QStringLiteral("3D"), QStringLiteral("Flat"), QStringLiteral("Office11"), QStringLiteral("Single"),
    QStringLiteral("Thick"), QStringLiteral("UltraFlat"), QStringLiteral("Без оформления")};
// Shared by buttons, grids and tabs, and also stored by index. The positions differ from the list
// above: "UltraFlat" is 3 here and 5 there.
const QStringList kStyles {
    QStringLiteral("Flat"), QStringLiteral("Office11"), QStringLiteral("Standard"), QStringLiteral("UltraFlat")};

// The check boxes and the settings they show.
struct TCheckRow {
    // Pointers to members, so one row serves both directions: FormCreate reads the setting into
    // the box and Store writes the box into the setting.
    QCheckBox* TConfigFrm::*Box;
    bool TOrmelClientConfig::*Setting;
};
const TCheckRow kChecks[] = {
    {&TConfigFrm::lookupCacheCB, &TOrmelClientConfig::LookupCache},
    {&TConfigFrm::MainFilterCB, &TOrmelClientConfig::MainFilter},
    {&TConfigFrm::StoreFilterCB, &TOrmelClientConfig::StoreFilter},
    {&TConfigFrm::goToSaveIDCB, &TOrmelClientConfig::GoToSaveID},
    {&TConfigFrm::AutoCorrectCrossPeriodsCB, &TOrmelClientConfig::AutoCorrectCrossPeriods},
    {&TConfigFrm::LogModeCB, &TOrmelClientConfig::LogMode},
    {&TConfigFrm::AppartSubFormGroupCB, &TOrmelClientConfig::AppartSubFormGroup},
    {&TConfigFrm::ObjBalOnTabCB, &TOrmelClientConfig::ObjBalOnTab},
    {&TConfigFrm::DogSubFormGroupCB, &TOrmelClientConfig::DogSubFormGroup},
    {&TConfigFrm::CloseSubObjPanelCB, &TOrmelClientConfig::CloseSubObjPanel},
    {&TConfigFrm::DisableDefEndDatIskEtapCB, &TOrmelClientConfig::DisableDefEndDatIskEtap},
    {&TConfigFrm::DisableCheckFizINNCB, &TOrmelClientConfig::DisableCheckFizINN},
    {&TConfigFrm::ckShowAdvice, &TOrmelClientConfig::ShowAdvice},
    {&TConfigFrm::ckShowNewVersionInfo, &TOrmelClientConfig::ShowNewVersionInfo},
};

// Gives "#rrggbb" and ignores the alpha bits: 0xFF8000 becomes "#ff8000".
QString ColorName(int ARgb)
{
    return QColor(QRgb(ARgb)).name();
}

} // namespace

// A file may hold several skins: each top-level group of its INI content is one, and all of them
// carry that file's name. Files come in name order, which later decides between skins of equal
// name. A folder without such files gives an empty list.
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

// The first four values are list indexes and the last four the states of the "Стиль ОС" boxes;
// StyleChanged copies them into the controls. An index of -1 leaves the list as it is, which the
// skin and the custom style use.
TStyleChoice StyleChoiceOf(int AIdx)
{
    // Looked up by name because the two lists place the same style differently: "Flat" is 1 for
    // edits and 0 for the others.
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

namespace {

// The window's components: three tabs, the close button under them.
forms::TNode ConfigLayout()
{
    using Self = TConfigFrm;
    using forms::Button, forms::Custom, forms::Field, forms::Group, forms::Page, forms::Panel, forms::Row, forms::Stretch;
    using forms::TLayout;
    auto check
        = [](forms::TMemberRef AMember, const char* ACaption) { return Button(std::move(AMember), QString::fromUtf8(ACaption)); };
    // A list that takes the spare width and its "Стиль ОС" box beside it, which overrides the list
    // when checked.
    auto styleRow = [](forms::TMemberRef AList, forms::TMemberRef ANative, const QString& ACaption) {
        return Row(
            ACaption, {Field(std::move(AList), "").WithStretch(1), Button(std::move(ANative), QStringLiteral("Стиль ОС"))});
    };
    auto fontRow = [](forms::TMemberRef AName, forms::TMemberRef ASize, forms::TMemberRef ASample, const QString& ACaption) {
        return Row(
            ACaption, {Field(std::move(AName), "").WithStretch(1), Field(std::move(ASize), ""), Custom(std::move(ASample))});
    };
    auto pathRow = [](forms::TMemberRef AEdit, forms::TMemberRef ABrowse, const QString& ACaption) {
        return Row(ACaption, {Field(std::move(AEdit), "").WithStretch(1), Button(std::move(ABrowse), QStringLiteral("..."))});
    };
    const auto main = Page({}, QStringLiteral("Основные"),
        {check(ORMEL_MEMBER(lookupCacheCB), "Кешировать значения справочных полей (LookupCache)"),
            check(ORMEL_MEMBER(MainFilterCB), "В основном окне перед открытием реестра показывать форму фильтрации"),
            check(ORMEL_MEMBER(StoreFilterCB), "Восстанавливать предыдущие настройки фильтрации при повторном использовании"),
            check(ORMEL_MEMBER(goToSaveIDCB), "Пытаться восстанавливать текущий объект учета (позицию в списке) при обновлении"),
            check(ORMEL_MEMBER(AutoCorrectCrossPeriodsCB),
                "Автоматически закрывать период действия старого значения при вводе нового"),
            check(ORMEL_MEMBER(LogModeCB), "Запуск в режиме протоколирования ошибок приложения"),
            check(ORMEL_MEMBER(AppartSubFormGroupCB),
                "Автоматически группировать список объектов на балансе и в пользовании по реестру"),
            check(ORMEL_MEMBER(ObjBalOnTabCB), "Отображать список объектов на балансе на отдельных закладках по видам реестра"),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(WithUNPRefreshItogThreadCB), "",
                     QStringLiteral("Расчет итогов по платежам в параллельном потоке")),
                    Field(ORMEL_MEMBER(RefreshItogThreadPriorityCB), "", QStringLiteral("Приоритет потока"))}),
            check(ORMEL_MEMBER(DogSubFormGroupCB), "Автоматически группировать договоры в карточке субъекта по типу договора"),
            check(ORMEL_MEMBER(CloseSubObjPanelCB), "Скрывать блок \"Подобъекты\" при открытии карточки объекта"),
            check(ORMEL_MEMBER(DisableDefEndDatIskEtapCB),
                "Отключить автоматическое заполнение даты окончания этапа претензионной работы"),
            check(ORMEL_MEMBER(DisableCheckFizINNCB), "Отключить предупреждение об отсутствии ИНН у физических лиц"),
            check(ORMEL_MEMBER(ckShowAdvice), "Показывать окно \"Совет дня...\" при запуске программы"),
            check(ORMEL_MEMBER(ckShowNewVersionInfo), "Показывать сообщения об обновлении программы"), Stretch()});
    // The skin list and the colour row both belong to this page, but StyleChanged shows only the
    // one that fits the chosen style.
    const auto styles = Page({}, QStringLiteral("Стили"),
        {Panel(TLayout::Form,
             {Field(ORMEL_MEMBER(cbCurrentStyle), "", QStringLiteral("Стиль оформления:")),
                 Field(ORMEL_MEMBER(cbCurrentSkin), ""),
                 styleRow(ORMEL_MEMBER(cbEditStyle), ORMEL_MEMBER(ckEditStyle), QStringLiteral("Оформление полей ввода данных:")),
                 styleRow(ORMEL_MEMBER(cbButtonStyle), ORMEL_MEMBER(ckButtonStyle),
                     QStringLiteral("Оформление кнопок и радиокнопок:")),
                 styleRow(ORMEL_MEMBER(cbGridStyle), ORMEL_MEMBER(ckGridStyle), QStringLiteral("Оформление таблицы:")),
                 styleRow(ORMEL_MEMBER(cbTabStyle), ORMEL_MEMBER(ckTabStyle), QStringLiteral("Оформление вкладок:")),
                 Field(ORMEL_MEMBER(cxComboBox3), "", QStringLiteral("Набор иконок:")),
                 Row(QStringLiteral("Цвет фона:"),
                     {Button(ORMEL_MEMBER(ColorBtn), QString()).WithStretch(1),
                         Button(ORMEL_MEMBER(RestoreColorBtn), QStringLiteral("Восстановить"))})
                     .CaptionAs(ORMEL_MEMBER(ColorLabel)),
                 fontRow(ORMEL_MEMBER(GridFontEdit), ORMEL_MEMBER(GridFontSizeEdit), ORMEL_MEMBER(GridFontSample),
                     QStringLiteral("Шрифт таблиц:")),
                 fontRow(ORMEL_MEMBER(cxFontNameComboBox1), ORMEL_MEMBER(cxSpinEdit2), ORMEL_MEMBER(GlobalFontSample),
                     QStringLiteral("Основной шрифт программы:")),
                 fontRow(ORMEL_MEMBER(cxFontNameComboBox2), ORMEL_MEMBER(cxSpinEdit3), ORMEL_MEMBER(EditFontSample),
                     QStringLiteral("Шрифт полей ввода данных:")),
                 Field(ORMEL_MEMBER(cbScrollBarStyle), "", QStringLiteral("Стиль полос прокрутки:"))}),
            Stretch()});
    // The two buttons at the bottom are part of the layout for everybody; FormCreate hides them
    // from users who are not administrators.
    const auto extra = Page({}, QStringLiteral("Дополнительные"),
        {Group(QStringLiteral("Эффекты"), TLayout::Form,
             {Field(ORMEL_MEMBER(cxSpinEdit1), "", QStringLiteral("Масштабирование окон"))}),
            Group(QStringLiteral("Связь с системой документооборота ЛУМЕ-КВАДЕ"), TLayout::Form,
                {pathRow(ORMEL_MEMBER(QADEPathEdit), ORMEL_MEMBER(QADEPathBtn),
                    QStringLiteral("Путь к исполняемому файлу КВАДЕ (Если пусто, то путь по умолчанию)"))}),
            Group(QStringLiteral("Значения по умолчанию"), TLayout::Form,
                {Field(ORMEL_MEMBER(DirPostEdit), "", QStringLiteral("Должность руководителя"))}),
            Group(QStringLiteral("Связь с ГИС системой"), TLayout::Form,
                {pathRow(ORMEL_MEMBER(SASPlanetPathEdit), ORMEL_MEMBER(SASPlanetPathBtn),
                    QStringLiteral("Путь к исполняемому файлу приложения SAS.Планета"))}),
            Group(ORMEL_MEMBER(ProxyGroup), QStringLiteral(" Настройки прокси "), TLayout::Vertical,
                {Button(ORMEL_MEMBER(NoProxyRB), QStringLiteral("Без прокси")),
                    Button(
                        ORMEL_MEMBER(ServerProxyRB), QStringLiteral("Использовать общие настройки прокси (берутся с сервера)")),
                    Button(ORMEL_MEMBER(SystemProxyRB), QStringLiteral("Использовать системные настройки прокси")),
                    Button(ORMEL_MEMBER(ManualProxyRB), QStringLiteral("Использовать ручные настройки прокси:")),
                    Panel(TLayout::Form,
                        {Field(ORMEL_MEMBER(ProxyHostEdit), "", QStringLiteral("Хост:")),
                            Field(ORMEL_MEMBER(ProxyPortEdit), "", QStringLiteral("Порт:")),
                            Field(ORMEL_MEMBER(ProxyUserEdit), "", QStringLiteral("Пользователь:")),
                            Field(ORMEL_MEMBER(ProxyPassEdit), "", QStringLiteral("Пароль:"))})}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(LMDButton1), QStringLiteral("Восстановить генераторы")),
                    Button(ORMEL_MEMBER(IndexingQuickFilterBtn), QStringLiteral("Индексация быстрого поиска")), Stretch()}),
            Stretch()});
    return Panel(TLayout::Vertical,
        {forms::PageControl(ORMEL_MEMBER(Tabs), {main, styles, extra}).WithStretch(1),
            Panel(TLayout::Horizontal, {Stretch(), Button(ORMEL_MEMBER(CloseBtn), QStringLiteral(" Закрыть"))})});
}

} // namespace

// AConfig is kept by reference and written up to the destructor, so it must outlive the window.
// The message callbacks are set before FormCreate, and a caller can replace them afterwards.
TConfigFrm::TConfigFrm(TOrmelClientConfig& AConfig, bool AAdministrator, QWidget* AOwner)
    : QDialog(AOwner)
    , FConfig(AConfig)
{
    setObjectName(QStringLiteral("ConfigFrm"));
    setWindowTitle(QStringLiteral("Параметры системы"));
    Warn = [](const QString& t) { ui::ShowWarningMsg(t); };
    ShowError = [](const QString& t) { ui::ShowErrorMsg(t); };
    // CloseQuery depends on the button order: 1 saves the colour, 2 drops it, and any other answer
    // keeps the window open.
    AskColour = [](const QString& t) {
        return ui::MessageDlgButtons(
            t, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3);
    };
    // The description is built once for all windows of this type. Build must run before
    // FormCreate, which uses the created widgets.
    static const forms::TNode kLayout = ConfigLayout();
    forms::Build(*this, kLayout, this);
    FormCreate(AAdministrator);
}

// The order counts: lists are filled before their values are selected, and values are set before
// most handlers are connected, so loading does not look like a change by the user.
void TConfigFrm::FormCreate(bool AAdministrator)
{
    const TOrmelClientConfig& c = FConfig;
    for (const TCheckRow& r : kChecks)
        (this->*r.Box)->setChecked(c.*r.Setting);
    // Shown but not changeable here; Store writes the same value back.
    lookupCacheCB->setEnabled(false);
    WithUNPRefreshItogThreadCB->addItems({QStringLiteral("По умолчанию"), QStringLiteral("Да"), QStringLiteral("Нет")});
    // These two settings are kept as text, not as an index. While the box is not editable, a text
    // that is not in the list leaves the first entry selected.
    WithUNPRefreshItogThreadCB->setCurrentText(c.WithUNPRefreshItogThread);
    RefreshItogThreadPriorityCB->addItems({QStringLiteral("По умолчанию"), QStringLiteral("Очень маленький"),
        QStringLiteral("Маленький"), QStringLiteral("Нормальный"), QStringLiteral("Высокий"), QStringLiteral("Очень высокий")});
    RefreshItogThreadPriorityCB->setCurrentText(c.RefreshItogThreadPriority);

    // The positions are fixed by other code: StyleChoiceOf maps 0 to 5, StyleChanged treats 1 as
    // the skin and 3 as the custom style, and Store saves the index.
    cbCurrentStyle->addItems({QStringLiteral("Стандартный"), QStringLiteral("Скин"), QStringLiteral("Стиль ОС"),
        QStringLiteral("Пользовательский"), QStringLiteral("Плоский"), QStringLiteral("Ультра-плоский")});
    const std::tuple<QComboBox*, QCheckBox*, const QStringList*, int, bool> styleRows[]
        = {{cbEditStyle, ckEditStyle, &kEditStyles, c.StyleEdit, c.StyleEditNative},
            {cbButtonStyle, ckButtonStyle, &kStyles, c.StyleButton, c.StyleButtonNative},
            {cbGridStyle, ckGridStyle, &kStyles, c.StyleGrid, c.StyleGridNative},
            {cbTabStyle, ckTabStyle, &kStyles, c.StyleTab, c.StyleTabNative}};
    for (const auto& [list, native, items, value, on] : styleRows) {
        list->addItems(*items);
        // A stored index outside the list goes to the nearest end: 9 in a list of four selects 3,
        // and -1 selects 0.
        list->setCurrentIndex(std::clamp(value, 0, int(items->size()) - 1));
        native->setChecked(on);
        QComboBox* styleList = list;
        // clicked comes only from the user, not from setChecked. When StyleChanged sets the box
        // from code, it sets the list's enabled state itself.
        connect(native, &QCheckBox::clicked, styleList, [styleList](bool AOn) { styleList->setEnabled(!AOn); });
    }
    cxComboBox3->addItems({QStringLiteral("Стандартный"), QStringLiteral("Классический"), QStringLiteral("Office 2013")});
    cxComboBox3->setCurrentIndex(std::clamp(c.StyleIcons, 0, 2));
    ColorBtn->setObjectName(QStringLiteral("ColorCBox"));
    // A stored 0 stands for the default colour. The real colour is resolved here, and CloseQuery
    // resolves the stored one in the same way before comparing.
    ChosenColor = c.BgColor != 0 ? c.BgColor : DefaultBgColor();
    ColorBtn->setText(ColorName(ChosenColor));
    connect(ColorBtn, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor(QRgb(ChosenColor)), this);
        // Cancelling the colour dialog returns an invalid colour, and the earlier choice stays.
        if (chosen.isValid()) {
            // rgb() carries full alpha, so the mask is needed: 0xFF336699 becomes 0x336699.
            // Otherwise choosing the same colour again would look like a change in CloseQuery.
            ChosenColor = int(chosen.rgb() & 0xFFFFFF);
            ColorBtn->setText(ColorName(ChosenColor));
        }
    });
    // Changes only the pending choice; the setting itself is written after the question in
    // CloseQuery.
    connect(RestoreColorBtn, &QPushButton::clicked, this, [this] {
        ChosenColor = DefaultBgColor();
        ColorBtn->setText(ColorName(ChosenColor));
    });
    // The order of the rows is the group number given to DrawSample, whose arrays must follow it:
    // 0 the table font, 1 the main font, 2 the edit font.
    const std::tuple<QFontComboBox*, QSpinBox*, QLabel*, const QString*, int> fontRows[]
        = {{GridFontEdit, GridFontSizeEdit, GridFontSample, &c.GridFont, c.GridFontSize},
            {cxFontNameComboBox1, cxSpinEdit2, GlobalFontSample, &c.GlobalFont, c.GlobalFontSize},
            {cxFontNameComboBox2, cxSpinEdit3, EditFontSample, &c.FontForEdit, c.FontSizeForEdit}};
    for (int g = 0; g < 3; ++g) {
        const auto& [name, size, sample, font, points] = fontRows[g];
        name->setCurrentFont(QFont(*font));
        size->setRange(5, 25);
        // A size that is missing or not positive becomes 8. The spin box then brings the rest into
        // its range, so 40 is shown as 25.
        size->setValue(points > 0 ? points : 8);
        sample->setText(QStringLiteral("Пример шрифта"));
        // Connected after the font and size are set, so loading draws nothing; the samples are
        // drawn together at the end of FormCreate. The lambda copies g, because the loop variable
        // is gone when the signal comes.
        connect(name, &QFontComboBox::currentFontChanged, this, [this, g] { DrawSample(g); });
        connect(size, &QSpinBox::valueChanged, this, [this, g] { DrawSample(g); });
    }
    cxFontNameComboBox1->setToolTip(QStringLiteral("Шрифт надписей, кнопок и т.д."));
    cbScrollBarStyle->addItems({QStringLiteral("Classic"), QStringLiteral("Touch"), QStringLiteral("Hybrid")});
    cbScrollBarStyle->setCurrentIndex(std::clamp(c.ScrollBarStyle, 0, 2));

    cxSpinEdit1->setRange(100, 120);
    cxSpinEdit1->setSuffix(QStringLiteral(" %"));
    cxSpinEdit1->setValue(c.ScaleSizePrc);
    const std::tuple<QLineEdit*, QToolButton*, QString, QString, QString> paths[]
        = {{QADEPathEdit, QADEPathBtn, c.LocalQADEPath, QStringLiteral("Список"), QStringLiteral("Все файлы (*)")},
            {SASPlanetPathEdit, SASPlanetPathBtn, c.SASPlanetPath,
                QStringLiteral("Выбор файла для запуска программы \"SAS.Планета\""), QStringLiteral("Исполняемые файлы (*)")}};
    for (const auto& [edit, browse, value, title, filter] : paths) {
        edit->setText(value);
        // The path cannot be typed, only picked with the button beside it.
        edit->setReadOnly(true);
        // The bindings are copied into the capture, since the array they refer to ends with this
        // method. An empty result, as from a cancelled dialog, keeps the present path.
        connect(browse, &QToolButton::clicked, this, [this, e = edit, t = title, f = filter] {
            const QString file = ui::ChooseOpenFile(this, t, {}, f);
            if (!file.isEmpty())
                e->setText(file);
        });
    }
    DirPostEdit->setText(c.DirPost);
    FormCreateProxy();
    LMDButton1->setVisible(AAdministrator);
    IndexingQuickFilterBtn->setVisible(AAdministrator);
    connect(LMDButton1, &QPushButton::clicked, this, [] {
        services::THourGlass wait;
        services::SetServerGenerators(QString());
    });
    connect(IndexingQuickFilterBtn, &QPushButton::clicked, this, [] { services::RunIndexingQuickFilter(); });

    // the four take effect at once
    connect(MainFilterCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.MainFilter = AOn; });
    // Like its neighbours, this writes to FConfig at the click, without waiting for Store, which
    // later writes the same state again.
    connect(StoreFilterCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.StoreFilter = AOn; });
    connect(goToSaveIDCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.GoToSaveID = AOn; });
    connect(LogModeCB, &QCheckBox::toggled, this, [this](bool AOn) { FConfig.LogMode = AOn; });
    // accept leads into done, so this button takes the same path of questions and saving as the
    // other ways of closing.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Selected before the connection is made and followed by one explicit call. The signal would
    // not come if the saved index were already the current one, and the dependent controls would
    // stay unset.
    cbCurrentStyle->setCurrentIndex(std::clamp(c.CurrentStyleIdx, 0, 5));
    connect(cbCurrentStyle, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
    StyleChanged();
    // FillSkins resets the choice to "Default", so the saved skin has to be put back after it.
    FillSkins();
    if (!c.StyleSkinName.isEmpty()) {
        // The saved file and name are taken over directly, before the list's signal is connected.
        // A skin that is no longer in the folder therefore stays in the settings until the user
        // picks another.
        FSkinFileName = c.StyleSkinFile;
        FSkinName = c.StyleSkinName;
        cbCurrentSkin->setCurrentText(c.StyleSkinName);
    }
    connect(cbCurrentSkin, &QComboBox::currentIndexChanged, this, [this] { SkinChanged(); });
    for (int g = 0; g < 3; ++g)
        DrawSample(g);
    // Taken last, when the font controls have their final starting values; CloseQuery compares
    // with it.
    FInitFonts = FontsText();
}

// One comparable text from the main font and the edit font, such as "Arial|9|Arial|8". The table
// font is left out, so changing it brings no restart notice.
QString TConfigFrm::FontsText() const
{
    return QStringList {cxFontNameComboBox1->currentFont().family(), QString::number(cxSpinEdit2->value()),
        cxFontNameComboBox2->currentFont().family(), QString::number(cxSpinEdit3->value())}
        .join(QLatin1Char('|'));
}

// Covers a window destroyed without passing through done; after done the call returns at once. The
// widgets still exist here, because the base class deletes its children later. An exception must
// not leave a destructor, so it is shown instead.
TConfigFrm::~TConfigFrm()
{
    try {
        Store();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TConfigFrm::FormCreateProxy()
{
    ProxyGroup->setObjectName(QStringLiteral("ProxyGroup"));
    ProxyPortEdit->setRange(0, 65535);
    ProxyPassEdit->setEchoMode(QLineEdit::Password);
    // The proxy settings live in the global information, not in FConfig, and are read from there.
    const TProxySettings& p = GlobalInfo().ProxyInfo;
    switch (p.UserProxyType) {
    case uptNone: NoProxyRB->setChecked(true); break;
    case uptServer: ServerProxyRB->setChecked(true); break;
    case uptSystem: SystemProxyRB->setChecked(true); break;
    // Only the manual mode fills the fields; in the other modes they stay empty even if the
    // settings hold a host.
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
        // The casts give the braced list a single element type; it could not be deduced from line
        // edits and a spin box together.
        for (QWidget* w : {static_cast<QWidget*>(ProxyHostEdit), static_cast<QWidget*>(ProxyPortEdit),
                 static_cast<QWidget*>(ProxyUserEdit), static_cast<QWidget*>(ProxyPassEdit)})
            w->setEnabled(manual);
    };
    connect(ManualProxyRB, &QRadioButton::toggled, this, follow);
    // toggled reports changes only, so the fields get their first state by this call.
    follow();
}

// Fills the record it is given and touches nothing else. The system and server modes obtain their
// values during the call; if that fails with an exception, the caller's copy is simply dropped.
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
        // With no proxy the old values are cleared too, so no host or password of an earlier mode
        // stays in the record.
        AProxy.UserProxyType = uptNone;
        AProxy.Host.clear();
        AProxy.Port = 0;
        AProxy.User.clear();
        AProxy.Password.clear();
    }
}

void TConfigFrm::FillSkins()
{
    // Starts with an empty record for the "Default" entry. The records keep file order while the
    // shown names are sorted, so the positions do not match and SkinChanged searches by name.
    FSkinFilesArray = {TSkinParaRec {}};
    QStringList names;
    for (const TSkinParaRec& s : ReadSkinFiles(GlobalInfo().Dirs.SkinsDir)) {
        FSkinFilesArray.push_back(s);
        names << s.SkinName;
    }
    names.sort();
    // Added after sorting, so that "Default" is at position 0 whatever the skins are called.
    names.prepend(QStringLiteral("Default"));
    // clear and addItems change the current index; with the signal connected, each would run
    // SkinChanged on a half-filled list.
    const QSignalBlocker block(cbCurrentSkin);
    cbCurrentSkin->clear();
    cbCurrentSkin->addItems(names);
    cbCurrentSkin->setCurrentIndex(0);
    FSkinFileName.clear();
    FSkinName = QStringLiteral("Default");
}

void TConfigFrm::SkinChanged()
{
    // Covers "Default" at 0 as well as -1, when nothing is selected.
    if (cbCurrentSkin->currentIndex() <= 0) {
        FSkinFileName.clear();
        FSkinName = QStringLiteral("Default");
        return;
    }
    const QString name = cbCurrentSkin->currentText();
    // The first match wins: if two files hold a skin of the same name, the file earlier in name
    // order is used.
    for (const TSkinParaRec& s : FSkinFilesArray)
        if (s.SkinName == name) {
            FSkinName = s.SkinName;
            FSkinFileName = s.SkinFile;
            return;
        }
}

// Brings the four rows in line with the chosen style. "Ультра-плоский", for instance, selects 5 in
// the edit list, 3 for buttons and grids and 0 for tabs, and clears the four boxes.
void TConfigFrm::StyleChanged()
{
    const int idx = cbCurrentStyle->currentIndex();
    const TStyleChoice s = StyleChoiceOf(idx);
    QComboBox* lists[] = {cbEditStyle, cbButtonStyle, cbGridStyle, cbTabStyle};
    QCheckBox* boxes[] = {ckEditStyle, ckButtonStyle, ckGridStyle, ckTabStyle};
    const int values[] = {s.Edit, s.Button, s.Grid, s.Tab};
    const int natives[] = {s.EditNative, s.ButtonNative, s.GridNative, s.TabNative};
    for (int i = 0; i < 4; ++i) {
        // A negative value means no preset, and the list keeps its selection.
        if (values[i] >= 0)
            lists[i]->setCurrentIndex(values[i]);
        if (natives[i] >= 0)
            boxes[i]->setChecked(natives[i] == 1);
        // Must follow setChecked, because it reads the box's new state. Rows can be edited only
        // under the custom style, and there the list only while its box is off.
        lists[i]->setEnabled(idx == 3 && !boxes[i]->isChecked());
        boxes[i]->setEnabled(idx == 3);
    }
    // Skin and background colour exclude each other: the skin list shows for index 1, the colour
    // controls for the rest.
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
    // The size follows the scale in the settings, not the spin box: 10 points at 110 % are drawn
    // as 11. A scale below 100 counts as 100, so an unset value does not shrink the sample.
    f.setPointSizeF(sizes[AGroup]->value() * std::max(FConfig.ScaleSizePrc, 100) / 100.0);
    samples[AGroup]->setFont(f);
}

// Returns false only when the colour question is left without a yes or no; the two notices after
// it do not hold up closing.
bool TConfigFrm::CloseQuery()
{
    const int stored = FConfig.BgColor != 0 ? FConfig.BgColor : DefaultBgColor();
    // Either answer makes the two colours equal, so a further call does not ask again.
    if (ChosenColor != stored) {
        const int answer = AskColour(QStringLiteral("Цвет фона изменен.\rСохранить новый цвет?"));
        if (answer != 1 && answer != 2)
            return false;
        // The colour is saved here and not in Store, so a window destroyed without this question
        // keeps the old one.
        if (answer == 1)
            FConfig.BgColor = ChosenColor;
        else
            ChosenColor = stored;
    }
    // The comparison is with the old scale, so this has to run before Store overwrites it.
    if (cxSpinEdit1->value() != FConfig.ScaleSizePrc)
        Warn(QStringLiteral("Вы изменили масштаб окон. Для применения изменений необходимо перезапустить программу."));
    if (FontsText() != FInitFonts)
        Warn(QStringLiteral("Настройка шрифта элементов программы будет применена после перезапуска программы."));
    return true;
}

// For a visible dialog the base handler calls reject, which leads into done, and the settings are
// stored there.
void TConfigFrm::closeEvent(QCloseEvent* AEvent)
{
    if (!CloseQuery())
        AEvent->ignore();
    else
        QDialog::closeEvent(AEvent);
}

// accept and reject both arrive here, so Escape stores the changes just as the close button does.
void TConfigFrm::done(int AResult)
{
    if (!CloseQuery())
        return;
    // A failed save is reported, but the window closes all the same.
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
    // Set before the work starts, so a Store that throws is not repeated by the destructor.
    FStored = true;
    // A reference to the live settings: the values below hold for the running program even before
    // anything reaches the disk.
    TOrmelClientConfig& c = FConfig;
    for (const TCheckRow& r : kChecks)
        c.*r.Setting = (this->*r.Box)->isChecked();
    c.ScaleSizePrc = cxSpinEdit1->value();
    c.LocalQADEPath = QADEPathEdit->text();
    c.SASPlanetPath = SASPlanetPathEdit->text();
    // An emptied field falls back to the standard word instead of storing a blank.
    c.DirPost = DirPostEdit->text().isEmpty() ? QStringLiteral("директора") : DirPostEdit->text();
    c.WithUNPRefreshItogThread = WithUNPRefreshItogThreadCB->currentText();
    c.RefreshItogThreadPriority = RefreshItogThreadPriorityCB->currentText();
    c.StyleIcons = cxComboBox3->currentIndex();
    c.CurrentStyleIdx = cbCurrentStyle->currentIndex();
    // "Default" is stored as two empty texts, which FormCreate reads as no saved skin.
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
    // Works on a copy: if it throws, the global proxy settings stay unchanged and neither file
    // save below is reached.
    StoreProxy(proxy);
    GlobalInfo().ProxyInfo = proxy;
    // Holds a failed proxy save back, so that the client settings are still written and the looks
    // applied.
    QString proxyError;
    // Without an INI file nothing is written, yet the settings and looks still change for this
    // run.
    if (!GlobalInfo().Files.OrmelIni.isEmpty()) {
        try {
            proxy.Save();
        } catch (const EOrmelError& e) {
            proxyError = e.Message();
        }
        c.SaveClientConfig();
    }
    // the editors', buttons', grids' and tabs' looks and the icon set take effect at once, on the open windows too
    TStyleHub& hub = StyleHub();
    // Uses the stored values, so the open windows show what the next start will load.
    hub.ApplyStyleForEdit(c.StyleEdit, c.StyleEditNative);
    hub.ApplyStyleForButtons(c.StyleButton, c.StyleButtonNative);
    hub.ApplyStyleForGrids(c.StyleGrid, c.StyleGridNative);
    hub.ApplyStyleForTabs(c.StyleTab, c.StyleTabNative);
    hub.ApplyStyleForIcons(c.StyleIcons);
    hub.ApplyScrollBarMode(c.ScrollBarStyle);
    // the style "Скин" takes the chosen skin, any other the platform's own look
    hub.ApplySkin(c.CurrentStyleIdx != 1, c.StyleSkinFile, c.StyleSkinName);
    // Raised only now, when the rest is done; done or the destructor catches it and shows the
    // text.
    if (!proxyError.isEmpty())
        throw EOrmelError(proxyError);
}

} // namespace ormel::client
