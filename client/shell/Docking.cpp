/*
 * Keeps the register of panels that can be docked into a card and moves a card's panel layout and
 * extra tabs between the server and the screen. InstallDockingHooks hands the functions here to
 * the ui layer, which calls back into them. Two lists are shared state: the panel descriptions,
 * looked up by alias, and the names of the form classes registered here; the descriptions must be
 * filled before a layout is applied, since panels without one are removed. At run time a layout is
 * loaded, trimmed by the register's links and its emptied tabs hidden. In design the same panels
 * stay without their forms, the dialogs at the end change them, and the Save functions write the
 * result back.
 */
#include "client/shell/Docking.h"
#include "client/shell/DockingLinksForm.h"

#include "client/forms/CardDetails.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"

#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelPageControl.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>

namespace ormel::client {

namespace {

// The list lives inside a function, so it is constructed at the first call and can be used during
// static initialisation of other units. Entries keep the order of their registration, which
// DockForms passes on.
std::vector<TDockFormInfo>& Registry()
{
    static std::vector<TDockFormInfo> r;
    return r;
}

struct TDockRow {
    // The key of a registration. Several rows share one class, T_UNachPlatFrm for example, so the
    // alias is what tells these panels apart; EmbedDockForm hands it to the form both at creation
    // and in Init.
    const char* Alias;
    const char* Class;
    const char* Kinds; // "2,3,26"
    const char* Caption;
    const char* Desc; // null: the caption
};

// The cards' forms in their order; "*" classes are chosen by the constants.
constexpr TDockRow kDocks[] = {
    {"EClassification", "T_ClassificationFrm", "2", "Стадии процесса", "Стадии процесса (аварийный ЖФ)"},
    {"AppartADP", "T_AppartADPFrm", "2", "АДП", nullptr},
    {"EChecks", "T_ChecksFrm", "2", "Признаки", "Признаки (аварийный ЖФ)"},
    {"ECost", "T_CostFrm", "2", "Показатели", "Показатели (аварийный ЖФ)"},
    {"TransferGNG", "TTransferGNGCardFrm", "2", "Переводы", nullptr},
    {"Parts", "T_PartsFrm", "2", "Части помещений", nullptr},
    {"Resettlement", "TResettlementFrm", "2", "Переселение", nullptr},
    {"krNachPlat", "T_krNachPlatFrm", "2", "Кап. ремонт", nullptr},
    {"krSpSubjFragment", "T_krSpSubjFragmentFrm", "2", "Оператор (кап. ремонт)", nullptr},
    {"ADoljaSpis", "TAppartSpisFrm", "2", "Доли", nullptr},
    {"GRoom", "TAppartSpisFrm", "2", "Комнаты", nullptr},
    {"Nalog", "T_ApArFrm", "2", "Налоговый потенциал", nullptr},
    {"Zalog", "TArSpisFrm", "2", "Залоги", nullptr},
    {"ObjDolja", "T_ObjDoljaFrm", "2,3", "Объект, доли", nullptr},
    {"Arenda", "T_ApArFrm", "2,3,26", "Договоры (имущество)", nullptr},
    {"LArenda", "T_LandArFrm", "2,3,26", "Договоры (ЗУ)", nullptr},
    {"Map", "TMapFrm", "2,3,26", "Карты", nullptr},
    {"Owners", "*Owners", "2,3,26", "Субъекты права", nullptr},
    {"Koef", "T_KFrm", "2,3,26", "Коэффициенты", nullptr},
    {"LNazn", "T_LNaznFrm", "2,3,26", "Типы использования", nullptr},
    {"Auction", "T_AuctionFrm", "2,3,26", "Аукционы/Торги", nullptr},
    {"Zona", "T_ZonaFrm", "2,3,26", "Зона градостроительной ценности", "Зона градостроительной ценности (форма)"},
    {"ZonaFragment", "T_ZonaFragmentFrm", "2,3,26", "Зона градостроительной ценности",
        "Зона градостроительной ценности (фрагмент)"},
    {"Isk", "TIskSpisFrm", "2,3,26,4", "Иски", nullptr},
    {"Com", "T_ComFrm", "2,3,26,4", "Комиссии", nullptr},
    {"Dates", "T_DatesFrm", "2,3,26,4", "События", nullptr},
    {"Classification", "T_ClassificationFrm", "2,3,26,4", "Классификация", nullptr},
    {"Checks", "T_ChecksFrm", "2,3,26,4", "Признаки", nullptr},
    {"Cost", "T_CostFrm", "2,3,26,4", "Экономические показатели", nullptr},
    {"Code", "T_CodeFrm", "2,3,26,4", "Технические показатели", nullptr},
    {"Docs", "T_DocFrm", "2,3,26,4", "Документы", nullptr},
    {"Adr", "*Adr", "2,3,26,4", "Адреса объекта учета", nullptr},
    {"AdrLine", "T_AdrAsLineFragmentFrm", "2,3,26,4", "Основной адрес (фрагмент)", nullptr},
    {"ObjLand", "TObjLandFrm", "2,26", "Земельные участки объекта", nullptr},
    {"Blago", "T_BlagoFrm", "2,26", "Благоустройство", nullptr},
    {"Nazn", "T_NaznFrm", "2,26", "Назначение", nullptr},
    {"PomTypeFragment", "T_PomTypeFragmentFrm", "2,26", "Тип объекта", "Тип объекта (фрагмент)"},
    {"PomKindFragment", "T_PomKindFragmentFrm", "2,26", "Вид объекта", "Вид объекта (фрагмент)"},
    {"MIK", "TzkMainSpisFrm", "2,4", "Имущественный контроль", nullptr},
    {"MZK", "TzkMainSpisFrm", "3,4", "Земельный контроль", nullptr},
    {"LDoljaSpis", "TLandSpisFrm", "3,26", "Доли", nullptr},
    {"Obj", "TAppartSpisFrm", "3", "Объекты", nullptr},
    {"LNalog", "T_LandArFrm", "3", "Налоговый потенциал", nullptr},
    {"UrFizOwners", "T_OwnerFrm", "4", "Субъекты права", nullptr},
    {"TransferenceEstate", "TTransferenceEstateFrm", "4", "Передача имущества", nullptr},
    {"Bankrot", "T_BankrotFrm", "4", "Банкротство", nullptr},
    {"Balans", "T_BalansFrm", "4", "Фин. результаты", nullptr},
    {"UrFizNGNachPlat", "T_UNachPlatFrm", "4", "Платежи НИ, ДИ", nullptr},
    {"UrFizGNachPlat", "T_UNachPlatFrm", "4", "Платежи ЖФ", nullptr},
    {"UrFizRecNachPlat", "T_UNachPlatFrm", "4", "Платежи ОНР", nullptr},
    {"UrFizPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи ПРОДАЖА НФ", nullptr},
    {"UrFizLPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи продажа ЗУ", nullptr},
    {"UrFizLMPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи продажа ЗУ (разгр.)", nullptr},
    {"UrFizLNachPlat", "T_UNachPlatFrm", "4", "Платежи АРЕНДА ЗУ", nullptr},
    {"UrFizLMNachPlat", "T_UNachPlatFrm", "4", "Платежи АРЕНДА ЗУ (разгр.)", nullptr},
    {"UrFizServitudeNachPlat", "T_UNachPlatFrm", "4", "Платежи сервитут ЗУ", nullptr},
    {"UrFizMServitudeNachPlat", "T_UNachPlatFrm", "4", "Платежи сервитут ЗУ (разгр.)", nullptr},
    {"UrFizPermNachPlat", "T_UNachPlatFrm", "4", "Платежи разрешения", nullptr},
    {"UrFizRazmNONachPlat", "T_UNachPlatFrm", "4", "Платежи НТО", nullptr},
    {"UrFizONachPlat", "T_UNachPlatFrm", "4", "ПРОЧИЕ доходы", nullptr},
    {"UrFizPlatRai", "T_PlatRaiFragmentFrm", "4", "Район плательщика", "Район плательщика (фрагмент)"},
    {"UrFizObjAr", "TAppartSpisFrm", "4", "Имущество в пользовании", nullptr},
    {"UrFizObjOwner", "TAppartSpisFrm", "4", "Имущество в собственности", nullptr},
    {"UrFizObjNanimatel", "TAppartSpisFrm", "4", "Объекты проживания", nullptr},
    {"UrFizObjUK", "TAppartSpisFrm", "4", "Здания в управлении УК", nullptr},
    {"UrFizObjAkcii", "TAppartSpisFrm", "4", "Акции, доли, паи", nullptr},
    {"UrFizObjBal", "TAppartSpisFrm", "4", "Имущество на балансе", nullptr},
    {"UrFizLandBal", "TLandSpisFrm", "4", "ЗУ в землепользовании", nullptr},
    {"UrFizLandAr", "TLandSpisFrm", "4", "ЗУ в обременении", nullptr},
    {"UrFizLandOwner", "TLandSpisFrm", "4", "ЗУ в собственности", nullptr},
    {"UrFizNalog", "TArSpisFrm", "4", "Налоговый потенциал НИ", nullptr},
    {"UrFizArenda", "TArSpisFrm", "4", "Договоры на имущество", nullptr},
    {"UrFizArOther", "TArSpisFrm", "4", "Прочие доходы (отчеты)", nullptr},
    {"UrFizLNalog", "TLArSpisFrm", "4", "Налоговый потенциал ЗУ", nullptr},
    {"UrFizLArenda", "TLArSpisFrm", "4", "Договоры на ЗУ", nullptr},
    {"CMC", "TCMCSpisFrm", "4", "Очереди", nullptr},
    {"Pict", "T_PictFrm", "26", "Фото", nullptr},
    {"Files", "T_FilesFrm", "26", "Файлы", nullptr},
    {"Hist", "T_HistFrm", "26", "История объекта учета", nullptr},
    {"NameHist", "TUrFizNameHistFrm", "26", "История наименований", nullptr},
    {"Memorial", "T_MemorialFrm", "26", "Информация по памятнику историко-культурного значения", nullptr},
    {"NameEdit", "T_DBTextEditFragmentFrm", "26", "Наименование объекта учета", "Наименование объекта учета (фрагмент)"},
    {"FullNameEdit", "T_DBTextEditFragmentFrm", "26", "Полное наименование объекта учета",
        "Полное наименование объекта учета (фрагмент)"},
    {"PrimEdit", "T_DBMemoFragmentFrm", "26", "Примечание", "Примечание (фрагмент)"},
    {"BegDatEdit", "T_DBDateEditFragmentFrm", "26", "Дата начала", "Дата начала (фрагмент)"},
    {"EndDatEdit", "T_DBDateEditFragmentFrm", "26", "Дата окончания", "Дата окончания (фрагмент)"},
    {"NReestr", "T_NReestrFrm", "", "Номер в реестре", nullptr},
    {"KatZem", "T_KatZemFrm", "", "Категория земель", nullptr},
    {"PodReestr", "T_PodReestrFrm", "", "Подреестр", nullptr},
    {"Changes", "T_ChangesFrm", "", "Записи об изменении объекта учета", nullptr},
};

// Splits a comma list into numbers: "2,3,26" gives 2, 3 and 26. An empty text gives an empty
// vector and not a single 0, because empty parts are skipped; the last rows of the table rely on
// that.
std::vector<int> Kinds(const char* AText)
{
    std::vector<int> r;
    for (const QString& k : QString::fromLatin1(AText).split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.push_back(k.toInt());
    return r;
}

bool ConstOn(const char* AName)
{
    return services::SystemConsts().Flag(QString::fromLatin1(AName));
}

QString Latin(const char* AText)
{
    return QString::fromLatin1(AText);
}

} // namespace

// Adds a description or replaces the one with the same alias. The alias alone decides: registering
// "Map" twice leaves one entry with the later values at the place of the first, so repeated
// registration neither duplicates an entry nor moves it. An empty alias raises, as nothing could
// find such an entry again.
void RegisterDockForm(const QString& AClass, const QString& AAlias, const std::vector<int>& ACardTypes, const QString& ACaption,
    const QString& ADesc)
{
    if (AAlias.isEmpty())
        throw EOrmelError(QStringLiteral("Необходимо указать псевдоним формы!"));
    // An omitted description falls back to the caption. The fragment flag is worked out here from
    // the class name and stored, so it follows the class when an entry is replaced.
    TDockFormInfo info {AClass, ACaption, AAlias, ADesc.isEmpty() ? ACaption : ADesc, ACardTypes, IsFragmentFormClass(AClass)};
    for (TDockFormInfo& e : Registry())
        if (e.Alias == AAlias) {
            e = std::move(info);
            return;
        }
    Registry().push_back(std::move(info));
}

// Membership is by exact class name, so a new fragment class has to be added to the set. The
// result reaches the rest of the program through the flag that RegisterDockForm stores.
bool IsFragmentFormClass(const QString& AClass)
{
    // the field editors of the universal card are plain forms, though named as fragments
    static const QSet<QString> kFragments {QStringLiteral("T_AdrAsLineFragmentFrm"), QStringLiteral("T_ZonaFragmentFrm"),
        QStringLiteral("T_PomTypeFragmentFrm"), QStringLiteral("T_PomKindFragmentFrm"), QStringLiteral("T_krSpSubjFragmentFrm"),
        QStringLiteral("T_PlatRaiFragmentFrm")};
    return kFragments.contains(AClass);
}

// Returns null for an unknown alias. The pointer leads into the vector of registrations: adding an
// entry can move the storage and erasing shifts the elements, so it should be used at once and not
// kept across a registration or a clear.
const TDockFormInfo* FindDockFormInfo(const QString& AAlias)
{
    for (const TDockFormInfo& e : Registry())
        if (e.Alias == AAlias)
            return &e;
    return nullptr;
}

const std::vector<TDockFormInfo>& DockForms()
{
    return Registry();
}

void ClearDockForms()
{
    Registry().clear();
}

// Registers the fixed table and then the attribute groups. The "*" classes are resolved from the
// system constants at this moment, so a changed constant shows up after the next call. Calling it
// again replaces the entries in place.
void RegisterDockForms()
{
    for (const TDockRow& r : kDocks) {
        // For "*Adr" the constants are asked in order and the first one set wins: with both
        // UseFIASAdr and WithAdrEx on, the class is T_AdrFIASFrm. With neither on it is T_AdrFrm.
        QString cls = Latin(r.Class);
        if (cls == QLatin1String("*Owners"))
            cls = ConstOn("OldKazna") ? QStringLiteral("T_OwnerFrm") : QStringLiteral("T_OwnerKaznaFrm");
        else if (cls == QLatin1String("*Adr"))
            cls = ConstOn("UseFIASAdr") ? QStringLiteral("T_AdrFIASFrm")
                : ConstOn("WithAdrEx")  ? QStringLiteral("T_AdrExFrm")
                                        : QStringLiteral("T_AdrFrm");
        // Identifiers are plain Latin text, while captions hold Cyrillic and must be read as
        // UTF-8. A null Desc becomes a null string, which RegisterDockForm replaces with the
        // caption.
        RegisterDockForm(
            cls, Latin(r.Alias), Kinds(r.Kinds), QString::fromUtf8(r.Caption), r.Desc ? QString::fromUtf8(r.Desc) : QString());
    }
    RegisterAttributeDocks();
}

// Rebuilds the panels of the attribute groups from the reference book, one for each group. It can
// be called again after the groups change: the old entries are dropped first and the current ones
// appended. Without services it returns before touching the list, so the existing entries survive.
void RegisterAttributeDocks()
{
    if (!services::HasServices())
        return;
    // a deleted group's panel goes with it
    std::erase_if(Registry(), [](const TDockFormInfo& e) {
        // Both the class and the alias prefix must match, so an entry of another class is kept
        // even when its alias starts the same way.
        return e.FormClass == QLatin1String("TAttributeFrm") && e.Alias.startsWith(QLatin1String("Attributes_"));
    });
    db::TDataSet& groups = services::RefBookDataSet(QStringLiteral("cfgSpAttributeGroupsCDS"));
    groups.DisableControls();
    // Bound controls are switched off while the cursor runs through the groups. The destructor
    // switches them on again even when a registration throws half way.
    struct TEnable {
        db::TDataSet& D;
        ~TEnable() { D.EnableControls(); }
    } enable {groups};
    for (groups.First(); !groups.Eof(); groups.Next()) {
        // The group's ID makes the alias and its name the caption: a group with ID 5 gets the
        // alias "Attributes_5". Renaming a group therefore leaves its alias, and the layouts that
        // use it, intact.
        const QString name = groups.FieldByName(QStringLiteral("Name")).AsString();
        RegisterDockForm(QStringLiteral("TAttributeFrm"),
            QStringLiteral("Attributes_") + groups.FieldByName(QStringLiteral("ID")).AsString(), {2, 3, 4, 26}, name,
            name + QStringLiteral(" (атрибуты)"));
    }
}

// Puts the name of the present card into a stored layout, so that one layout can serve a card with
// another object name. The layout is handled as lines of text; those that do not start with the
// key, apart from leading spaces, pass through unchanged.
QByteArray ReplaceParentForm(const QByteArray& ALayout, const QString& ACardName)
{
    QList<QByteArray> lines = ALayout.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("ParentForm=")) {
            // The indent before the key and a closing carriage return are preserved, the rest of
            // the value is replaced. With the card name "Card", the line "  ParentForm=Old\r"
            // becomes "  ParentForm=Card\r".
            const qsizetype at = line.indexOf("ParentForm=");
            line = line.left(at) + "ParentForm=" + ACardName.toUtf8() + (line.endsWith('\r') ? "\r" : "");
        }
    }
    return lines.join('\n');
}

// A user's sizes belong to one saved state of the register's layout. The times must be equal, not
// merely close: any later save of that layout gives it another time, and sizes taken from the
// earlier state are then not stored.
bool UserDockLayoutStorable(const TDateTime& AStoredLastAccess, const TDateTime& ACardTimeStamp)
{
    return AStoredLastAccess == ACardTimeStamp;
}

// Picks the first row of the read as the layout and adds the user's own sizes when they still fit.
// No row leaves the result as constructed, and LoadCardDockLayout takes ID 0 as a sign to keep the
// card's own design.
TDockLayoutChoice LoadDockLayout(int AReestr, int AMenuItemID, const QString& ACardName, int AUserID, bool ADesignMode)
{
    TDockLayoutChoice r;
    // read whole: the server keeps no copy of its provider for them
    std::unique_ptr<TOrmelClientDataSet> rows = services::ReadRows(services::DockLayoutsRead(AReestr, AMenuItemID));
    if (rows->IsEmpty())
        return r;
    rows->First();
    r.ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    r.Layout = ReplaceParentForm(rows->FieldByName(QStringLiteral("Layout")).AsBytes(), ACardName);
    // In design the register's layout is edited as it stands, so neither the user's sizes nor the
    // time stamp is read.
    if (ADesignMode)
        return r;
    r.TimeStamp = rows->FieldByName(QStringLiteral("LastAccess")).AsDateTime();
    std::unique_ptr<TOrmelClientDataSet> user = services::ReadRows(
        QStringLiteral("select Layout, LastAccess from design.UserDockLayouts where User_ID = :UserID and DockLayouts_ID = :ID"),
        {{QStringLiteral("UserID"), Variant(int32_t(AUserID))}, {QStringLiteral("ID"), Variant(int32_t(r.ID))}});
    // sizes saved before the register's layout was saved again no longer fit it
    if (!user->IsEmpty() && user->FieldByName(QStringLiteral("LastAccess")).AsDateTime() > r.TimeStamp)
        r.UserLayout = user->FieldByName(QStringLiteral("Layout")).AsBytes();
    return r;
}

// Makes the alias of a new page from a moment: the punctuation and the blank are taken out of the
// formatted time, which leaves "Page" followed by fourteen digits, day first and seconds last. The
// alias has a resolution of one second.
QString NewPageAlias(const QDateTime& AWhen)
{
    QString t = AWhen.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).trimmed();
    t.remove(QRegularExpression(QStringLiteral("[.:/\\- ]")));
    return QStringLiteral("Page") + t;
}

namespace {

// A dialog's bottom row: the button that applies and closes, and the one that closes.
forms::TNode SaveCancelRow(forms::TMemberRef ASave, const QString& ACaption, forms::TMemberRef ACancel)
{
    return forms::Panel(forms::TLayout::Horizontal,
        {forms::Stretch(), forms::Button(std::move(ASave), ACaption),
            forms::Button(std::move(ACancel), QStringLiteral("Отмена"))})
        .Tight();
}

} // namespace

TManageDesignPageFrm::TManageDesignPageFrm(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("ManageDesignPageFrm"));
    setWindowTitle(QStringLiteral("Настройки дополнительной вкладки"));
    using Self = TManageDesignPageFrm;
    // The description of the window is static, built once and shared by later instances. The
    // controls belong to each instance: Build creates them and fills the member pointers, so the
    // connects below have to come after it.
    static const forms::TNode kLayout = forms::Panel(forms::TLayout::Vertical,
        {
            forms::Panel(forms::TLayout::Form,
                {
                    forms::Field(ORMEL_MEMBER(TitleEdit), "", QStringLiteral("Заголовок вкладки")),
                    forms::Row(QStringLiteral("Порядковый №"),
                        {forms::Custom(ORMEL_MEMBER(IndexEdit)), forms::Label(QStringLiteral("(0 - оставить текущий)"))}),
                })
                .Tight(),
            SaveCancelRow(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Сохранить"), ORMEL_MEMBER(CancelBtn)),
        });
    forms::Build(*this, kLayout, this);
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the dialog for a page with the zero-based index AIndex, which is shown counting from 1.
// The lower limit of 2 keeps the page from being put before the first tab. With five tabs the
// upper limit is 4 for an existing page and 5 for a new one; index 2 appears as 3.
void TManageDesignPageFrm::SetPage(const QString& ATitle, int AIndex, int APages, bool AForEdit)
{
    // The range is set before the value, since a spin box clamps a value to the range it has at
    // that moment. If the maximum falls below 2, the spin box lowers its minimum to match.
    IndexEdit->setMinimum(2);
    IndexEdit->setMaximum(AForEdit ? APages - 1 : APages);
    TitleEdit->setText(ATitle);
    IndexEdit->setValue(AIndex + 1);
}

// An empty title keeps the dialog open and returns the focus to the field, so a caller that sees
// Accepted can count on a title. The warning goes through the services when they exist and through
// the plain ui message otherwise.
void TManageDesignPageFrm::SaveExitBtnClick()
{
    if (TitleEdit->text().isEmpty()) {
        if (services::HasServices())
            services::ShowWarning(QStringLiteral("Укажите заголовок вкладки!"));
        else
            ui::ShowWarningMsg(QStringLiteral("Укажите заголовок вкладки!"), QStringLiteral("Пропущен параметр"));
        TitleEdit->setFocus();
        return;
    }
    accept();
}

namespace {

// The classes registered here, so that a reset forgets them and keeps the self-registered ones.
QStringList& RegisteredHere()
{
    static QStringList c;
    return c;
}

// Holds a replacement for the modal loop, set by SetDockDialogRunner. An empty function means that
// dialogs run normally.
std::function<int(QDialog&)>& DialogRunner()
{
    static std::function<int(QDialog&)> r;
    return r;
}

// Dialogs here are run through this function so that one replacement reaches them. A runner has to
// return what exec would: callers compare the result with QDialog::Accepted.
int RunDialog(QDialog& ADialog)
{
    return DialogRunner() ? DialogRunner()(ADialog) : ADialog.exec();
}

// The one test of design mode for the functions here. In design, panels get no form, stay movable
// and closable, and empty tabs remain visible; outside design the opposite holds.
bool InDesign(ui::TOrmelCustomCardForm& ACard)
{
    return ACard.OrmelProperties().Mode == 7;
}

Variant IntValue(int AValue)
{
    return Variant(int32_t(AValue));
}

// A node's rows of a layout provider (node 0: the register's own).
std::unique_ptr<db::TClientDataSet> OpenRows(const char* AProvider, int AReestr, int AMenuID)
{
    auto cds = std::make_unique<db::TClientDataSet>();
    cds->SetRemoteServer(&services::Services().Providers());
    cds->SetProviderName(QString::fromLatin1(AProvider));
    cds->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Reestr_ID")).SetValue(IntValue(AReestr));
    cds->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ReestrMenuID")).SetValue(IntValue(AMenuID));
    cds->Open();
    return cds;
}

// Sends the pending changes with no error tolerated; a count above zero becomes an exception. The
// Save functions thus report a failed write by raising, and their False has other reasons.
void Apply(db::TClientDataSet& ACDS)
{
    if (ACDS.ApplyUpdates(0) > 0)
        throw EOrmelError(QStringLiteral("Не удалось сохранить настройки макета карточки!"));
}

// The column form of a menu item: 0 is written as Null, so a row of the register itself holds no
// item number.
Variant MenuValue(int AMenuID)
{
    return AMenuID != 0 ? IntValue(AMenuID) : Variant::Null();
}

bool AvailableFor(ui::TOrmelCustomCardForm& ACard, const TDockFormInfo& AInfo)
{
    return forms::DetailFormAvailable(AInfo.FormClass, ACard, AInfo.Alias);
}

// The panel goes, with the card's entry of its embedded form.
void FreePanel(ui::TOrmelCustomCardForm& ACard, ui::TOrmelDockPanel* APanel)
{
    if (APanel->EmbeddedForm())
        ACard.RemoveDetailForm(APanel->Alias());
    ui::UndockPanel(*APanel);
    delete APanel;
}

// Walks the descendants of the form and returns a snapshot. The pointers stay good only while no
// page control is destroyed, which is why LoadPageLayouts collects them afresh on each closing
// pass.
std::vector<ui::TOrmelPageControl*> PageControls(QWidget& AForm)
{
    std::vector<ui::TOrmelPageControl*> r;
    for (QWidget* w : AForm.findChildren<QWidget*>())
        if (auto* p = dynamic_cast<ui::TOrmelPageControl*>(w))
            r.push_back(p);
    return r;
}

// The form a panel belongs to, floating or docked.
QWidget* PanelForm(ui::TOrmelDockPanel& APanel)
{
    // A floating panel is a window itself, so window() on it would return the panel. The search
    // then starts from its parent, and a floating panel without a parent gives null.
    QWidget* w = APanel.isWindow() ? APanel.parentWidget() : &APanel;
    return w ? w->window() : nullptr;
}

// Empty texts count as missing. The designer's name is DockName, else DockTitle, else the kind's
// FullName; the title is DockTitle, else the kind's Name. With an empty DockName and DockTitle
// "Plans", both come out as "Plans"; with both empty they are FullName and Name.
const char* const kLinksSQL = "select d.ID, d.Alias, d.Name, d.FullName,"
                              " coalesce(nullif(l.DockName, ''), nullif(l.DockTitle, ''), d.FullName) as FinalDockName,"
                              " coalesce(nullif(l.DockTitle, ''), d.Name) as FinalDockTitle, l.ShowTitle"
                              " from design.ReestrDockLinks l join design.SpDocks d on d.ID = l.SpDocks_ID"
                              " where l.Reestr_ID = :Reestr";

// Reads the panel kinds linked to a register, in the order of the links. The default alias is a
// null string and means no filter. The test is for null, not for empty: an empty but non-null
// alias does add the condition. The parameter is created under the same test as the condition, so
// the two must change together.
std::unique_ptr<TOrmelClientDataSet> OpenLinks(int AReestr, const QString& AAlias = {})
{
    auto links = services::CreateTempDataSet(QString::fromLatin1(kLinksSQL)
            + (AAlias.isNull() ? QString() : QStringLiteral(" and d.Alias = :Alias")) + " order by l.ID",
        true);
    links->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Reestr")).SetValue(IntValue(AReestr));
    if (!AAlias.isNull())
        links->Params().CreateParam(TFieldType::ftString, QStringLiteral("Alias")).SetValue(Variant(AAlias));
    links->Open();
    return links;
}

} // namespace

// Registers a form class with the common registry and remembers its name for ClearDockFormClasses.
// The wrapper drops the parent argument, because the panel takes the form over later. An empty
// factory yields null, which EmbedDockForm reports as a form that cannot be embedded.
void RegisterDockFormClass(const QString& AClass, TDockFormFactory AFactory, TDockFormAvailable AAvailable)
{
    // one registry of the detail forms: the subsystems' classes register themselves in client/forms
    forms::RegisterDetailFormClass(
        AClass, [f = std::move(AFactory)](QWidget*) { return f ? f() : nullptr; }, std::move(AAvailable));
    RegisteredHere() << AClass;
}

// Unregisters just the classes that came through RegisterDockFormClass; the panel descriptions are
// not touched, ClearDockForms empties those.
void ClearDockFormClasses()
{
    for (const QString& c : RegisteredHere())
        forms::UnregisterDetailFormClass(c);
    RegisteredHere().clear();
}

TDockRegistrations SavedDockRegistrations()
{
    return {Registry(), RegisteredHere()};
}

// Puts back the two lists taken by SavedDockRegistrations. The factories in the registry of
// client/forms are not part of the saved state and stay as they are.
void RestoreDockRegistrations(const TDockRegistrations& ARegistrations)
{
    Registry() = ARegistrations.Forms;
    RegisteredHere() = ARegistrations.Classes;
}

void SetDockDialogRunner(std::function<int(QDialog&)> ARunner)
{
    DialogRunner() = std::move(ARunner);
}

// Gives the ui layer the addresses of the functions here, so it can call them without knowing the
// client. Later calls write the same values again.
void InstallDockingHooks()
{
    RegisterManageDocksReestrWindow();
    ui::TOrmelHooks& h = ui::Hooks();
    h.GlobalInitDockPanelProc = &InitDockForm;
    h.GlobalLoadDocksLayoutProc = &LoadCardDockLayout;
    h.GlobalLoadPageControlsLayoutProc = &LoadPageLayouts;
    h.GlobalCreateDesignPageProc = &AddDesignPage;
    h.GlobalEditDesignTabProc = &EditDesignPage;
    h.GlobalDockPanelActivateProc = &DockPanelActivated;
    h.GlobalSaveUserDockLayoutProc = &SaveUserDockLayout;
    h.DesignCreatorPageImageIndex = 8;
    h.EditDesignTabImageIndex = 0;
}

// Creates the form of an alias and places it in the panel. The description gives the class and the
// class registry gives the form; an unknown alias, an unregistered class and a form without the
// detail interface each raise before the panel or the card is changed.
void EmbedDockForm(ui::TOrmelCustomCardForm& ACard, ui::TOrmelDockPanel& APanel, const QString& AAlias)
{
    const TDockFormInfo* info = FindDockFormInfo(AAlias);
    if (!info)
        throw EOrmelError(
            QStringLiteral("Форма с псевдонимом \"%1\" не обнаружена в списке поддерживающих технологию встраивания.")
                .arg(AAlias));
    // The form is created without a parent, so until the panel takes it nobody else would free it;
    // the branch below deletes it before raising. Deleting null, after an unregistered class, does
    // nothing.
    ui::TOrmelCustomForm* form = forms::DetailFormClassRegistered(info->FormClass)
        ? forms::CreateDetailFormOf(info->FormClass, AAlias, nullptr)
        : nullptr;
    auto* detail = dynamic_cast<ui::IOrmelDetailForm*>(form);
    if (!detail) {
        delete form;
        throw EOrmelError(QStringLiteral("Запрашиваемая форма не поддерживает встранивание."));
    }
    APanel.DockFormIntoPanel(*form);
    // the panel owns the form; the card's entry only points at it
    ACard.AddDetailForm(std::shared_ptr<ui::IOrmelDetailForm>(std::shared_ptr<void>(), detail), AAlias);
    // Init comes last, when the form already sits in its panel and the card already lists it under
    // the alias.
    detail->Init(ACard, AAlias);
}

// In design the panel stays empty: the layout is arranged with captions alone, and no detail form
// is created or initialised.
void InitDockForm(ui::TOrmelCustomCardForm& ACard, ui::TOrmelDockPanel& APanel, const QString& AAlias)
{
    if (!InDesign(ACard))
        EmbedDockForm(ACard, APanel, AAlias);
}

// Builds the panels of a card from the stored layout. Both results are reset first, so a register
// without a layout leaves ID 0 and an empty time.
void LoadCardDockLayout(ui::TOrmelCustomCardForm& ACard, TDateTime& ATimeStamp, int& ALayoutID)
{
    ATimeStamp = TDateTime();
    ALayoutID = 0;
    const ui::TOrmelFormProperties& p = ACard.OrmelProperties();
    const TDockLayoutChoice c = LoadDockLayout(p.Reestr(), p.ReestrMenuID, ACard.objectName(),
        services::GetCurrentUserID(services::HasServices() ? services::Services().UserID : 0), InDesign(ACard));
    if (c.ID == 0)
        return; // the card's own design stays
    ui::LoadDockLayoutStream(ACard, c.Layout);
    ALayoutID = c.ID;
    ATimeStamp = c.TimeStamp;
    // The sizes need the panels created by the layout above. After that the links remove the
    // panels that do not belong, and the tabs are looked at last, because that removal is what may
    // leave them empty.
    if (!c.UserLayout.isEmpty())
        ui::ApplyDockSizes(ACard, c.UserLayout);
    ApplyReestrDockLinks(ACard);
    HideEmptyTabs(ACard);
}

// Brings the panels of a loaded layout in line with the links of the register: it sets their
// captions and what the user may do with them, and removes those without a place, a link or a
// usable form.
void ApplyReestrDockLinks(ui::TOrmelCustomCardForm& ACard)
{
    const bool design = InDesign(ACard);
    struct TLink {
        QString Name, Title;
        bool ShowTitle;
    };
    QHash<QString, TLink> links;
    auto rows = OpenLinks(ACard.OrmelProperties().Reestr());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString alias = rows->FieldByName(QStringLiteral("Alias")).AsString();
        // The first link of an alias wins. The rows come ordered by link ID, so the oldest number
        // decides when a kind is linked twice.
        if (!links.contains(alias))
            links.insert(alias,
                {rows->FieldByName(QStringLiteral("FinalDockName")).AsString(),
                    rows->FieldByName(QStringLiteral("FinalDockTitle")).AsString(),
                    rows->FieldByName(QStringLiteral("ShowTitle")).AsBoolean()});
    }
    QList<QWidget*> all = ACard.findChildren<QWidget*>();
    // findChildren lists a parent before its children. Walking backwards reaches the inner widgets
    // first, so deleting an outer panel does not destroy widgets that are still to be visited.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (auto* tabs = dynamic_cast<ui::TOrmelDockTabContainer*>(*it)) {
            tabs->SetTabsClosable(design);
            continue;
        }
        auto* panel = dynamic_cast<ui::TOrmelDockPanel*>(*it);
        if (!panel)
            continue;
        const ui::TOrmelDockSite* site = ui::EnclosingDockSite(panel);
        const auto link = links.constFind(panel->Alias());
        const TDockFormInfo* info = FindDockFormInfo(panel->Alias());
        // A panel stays when it sits in a placed dock site, its alias is linked to the register
        // and a description exists. At run time the form must also be available for this card: a
        // linked "Map" that is not available is removed there but kept in design.
        if (site && site->parentWidget() && link != links.constEnd() && info && (design || AvailableFor(ACard, *info))) {
            // Design shows the designer's name and forces the caption on, so a panel with a hidden
            // title can still be recognised. At run time the title is used and ShowTitle decides.
            panel->SetCaption(design ? link->Name : link->Title);
            panel->AllowFloating = panel->AllowDocking = design;
            panel->SetShowCaption(design || link->ShowTitle);
            panel->CloseButton = design;
        } else
            FreePanel(ACard, panel);
    }
}

// Hides the tabs that hold nothing but a dock site without panels. Design leaves them visible, so
// that panels can be dropped there.
void HideEmptyTabs(ui::TOrmelCustomCardForm& ACard)
{
    if (InDesign(ACard))
        return;
    for (ui::TOrmelDockSite* site : ui::FormDockSites(ACard)) {
        // Inside a tab widget the page's parent is the internal stack and the tab widget is one
        // level above it. A site that is not directly on such a page is passed over.
        QWidget* sheet = site->parentWidget();
        auto* stack = sheet ? qobject_cast<QStackedWidget*>(sheet->parentWidget()) : nullptr;
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            continue;
        // One direct child means the site is alone on the page. A page with other controls stays,
        // as does a site that still has panels.
        const QList<QWidget*> controls = sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (controls.size() != 1 || !ui::FormDockPanels(*site).empty())
            continue;
        // The tab is hidden and not removed, so the indexes of the other pages do not shift.
        tabs->setTabVisible(tabs->indexOf(sheet), false);
    }
}

// Adds the stored extra tabs to the page controls of a card. The controls are held in an update
// while the rows are read, and the guard ends it on each way out, the exception for a missing name
// included.
void LoadPageLayouts(ui::TOrmelCustomCardForm& ACard)
{
    const std::vector<ui::TOrmelPageControl*> controls = PageControls(ACard);
    for (ui::TOrmelPageControl* pc : controls)
        pc->BeginUpdatePages();
    struct TEnd {
        ui::TOrmelCustomCardForm& Card;
        ~TEnd()
        {
            // a control that rebuilt its pages may have removed others: walk again
            for (int pass = 0; pass < 100; ++pass) {
                bool rebuilt = false;
                // EndUpdatePages stands to the left of the "or" on purpose: the other way round it
                // would be skipped for the remaining controls once one had rebuilt.
                for (ui::TOrmelPageControl* pc : PageControls(Card))
                    rebuilt = pc->EndUpdatePages() || rebuilt;
                if (!rebuilt)
                    break;
            }
        }
    } end {ACard};
    const int reestr = ACard.OrmelProperties().Reestr();
    const int menu = ACard.OrmelProperties().ReestrMenuID;
    // the item's own pages, else the register's: both in one read, the item's first
    auto rows = services::ReadRows(services::PageLayoutsRead(reestr, menu));
    rows->First();
    // The first row decides which set is used and reading stops at the first row of the other.
    // Flags 1, 1, 0 take the first two rows; 0, 0 take both as the register's own.
    const int forItem = rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("ForItem")).AsInteger();
    QString prevName;
    ui::TOrmelPageControl* prev = nullptr;
    for (; !rows->Eof(); rows->Next()) {
        if (rows->FieldByName(QStringLiteral("ForItem")).AsInteger() != forItem)
            break;
        const QString name = rows->FieldByName(QStringLiteral("PageControlName")).AsString();
        if (name.isEmpty())
            throw EOrmelError(QStringLiteral("Неверная настройка вкладок! Отсутствует имя компонента."));
        // Neighbouring rows with one component name share a single lookup. After a failed lookup
        // prev is null, so the next row of that name searches and reports again, and its page is
        // skipped.
        if (name != prevName || !prev) {
            prev = nullptr;
            prevName = name;
            QWidget* found = nullptr;
            for (QWidget* w : ACard.findChildren<QWidget*>(name))
                if (!found)
                    found = w;
            if (!found) {
                services::ShowError(QStringLiteral("Неверная настройка вкладок! Компонент \"%1\" не найден.").arg(name));
                continue;
            }
            prev = dynamic_cast<ui::TOrmelPageControl*>(found);
            if (!prev) {
                services::ShowError(QStringLiteral("Неверная настройка вкладок! Неверно указан класс компонента (текущий \"%1\", "
                                                   "ожидается \"TOrmelPageControl\").")
                                        .arg(QString::fromLatin1(found->metaObject()->className())));
                continue;
            }
        }
        prev->AddDesignPage(rows->FieldByName(QStringLiteral("PageTitle")).AsString(),
            rows->FieldByName(QStringLiteral("PageAlias")).AsString(),
            rows->FieldByName(QStringLiteral("PageIndex")).AsInteger());
    }
    // The design pages are prepared while the updates are still held; the guard ends them when the
    // function returns.
    if (InDesign(ACard))
        ACard.InitDesignPageControls();
}

// Makes the stored rows match the extra tabs of the card: rows of existing pages are changed, new
// ones added and the remainder deleted, all sent in one Apply. It returns True on each path and
// reports failure by an exception.
bool SavePageLayouts(ui::TOrmelCustomCardForm& ACard)
{
    const int reestr = ACard.OrmelProperties().Reestr();
    const int menu = ACard.OrmelProperties().ReestrMenuID;
    auto rows = OpenRows("PageLayoutsProv", reestr, menu);
    const TDateTime now = services::GetServerDate();
    QSet<int> checked;
    bool anyPage = false;
    for (ui::TOrmelPageControl* pc : PageControls(ACard)) {
        for (ui::TOrmelDesignTabSheet* page : pc->DesignPages()) {
            // A page still waiting for its customisation has no settings worth keeping. It gets no
            // row and does not count as a page for the question about defaults.
            if (page->NeedCustomization())
                continue;
            anyPage = true;
            bool found = false;
            // The component name and the page alias together identify a row. The title and
            // position may change freely, but a page with a changed alias would be stored as a new
            // one.
            for (rows->First(); !rows->Eof(); rows->Next())
                if (rows->FieldByName(QStringLiteral("PageControlName")).AsString() == pc->objectName()
                    && rows->FieldByName(QStringLiteral("PageAlias")).AsString() == page->Alias()) {
                    found = true;
                    break;
                }
            if (found)
                rows->Edit();
            else {
                rows->Append();
                rows->FieldByName(QStringLiteral("ID")).SetValue(IntValue(services::GetGenValue(QStringLiteral("PageLayouts"))));
                rows->FieldByName(QStringLiteral("Reestr_ID")).SetValue(IntValue(reestr));
                rows->FieldByName(QStringLiteral("PageControlName")).SetValue(Variant(pc->objectName()));
                rows->FieldByName(QStringLiteral("PageAlias")).SetValue(Variant(page->Alias()));
                rows->FieldByName(QStringLiteral("ReestrMenuID")).SetValue(MenuValue(menu));
            }
            rows->FieldByName(QStringLiteral("PageTitle")).SetValue(Variant(pc->tabText(pc->indexOf(page))));
            // The position is stored counting from 0, the way LoadPageLayouts passes it to
            // AddDesignPage.
            rows->FieldByName(QStringLiteral("PageIndex")).SetValue(IntValue(pc->indexOf(page)));
            rows->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(now));
            rows->Post();
            checked.insert(rows->FieldByName(QStringLiteral("ID")).AsInteger());
        }
    }
    // Removes the rows whose ID was not saved above, going from the end. After a deletion the
    // cursor stands on another row, which is tested before any step back. Stopping at record 1
    // avoids a step before the first row. With no pages left the set of IDs is empty and all rows
    // go.
    rows->Last();
    while (!rows->IsEmpty() && !rows->Bof()) {
        if (!checked.contains(rows->FieldByName(QStringLiteral("ID")).AsInteger())) {
            rows->Delete();
            if (rows->IsEmpty())
                break;
            continue;
        }
        if (rows->RecNo() <= 1)
            break;
        rows->Prior();
    }
    Apply(*rows);
    // Without pages there is nothing to offer as defaults, but the deletions above have already
    // been applied.
    if (!anyPage)
        return true;
    auto defaults = OpenRows("PageLayoutsDefProv", reestr, menu);
    // The question appears only while no defaults are stored, so existing ones are not overwritten
    // here. Answer 1 is the first button, "Да".
    if (defaults->IsEmpty()
        && services::AskButtons(QStringLiteral("Для этого реестра отсутствуют настройки вкладок по умолчанию. Сохранить текущие "
                                               "настройки вкладок как настройки по умолчанию? В будущем Вы сможете откатиться до "
                                               "настроек вкладок по умолчанию с помощью соответствующей кнопки в панели "
                                               "инструментов."),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            == 1) {
        // The rows are read again after Apply, so the defaults copy what was stored. They get IDs
        // from their own generator and the same time as the pages.
        auto saved = OpenRows("PageLayoutsProv", reestr, menu);
        for (saved->First(); !saved->Eof(); saved->Next()) {
            defaults->Append();
            defaults->FieldByName(QStringLiteral("ID"))
                .SetValue(IntValue(services::GetGenValue(QStringLiteral("PageLayoutsDef"))));
            for (const char* f : {"Reestr_ID", "PageControlName", "PageAlias", "PageTitle", "PageIndex", "ReestrMenuID"})
                defaults->FieldByName(QString::fromLatin1(f)).SetValue(saved->FieldByName(QString::fromLatin1(f)).Value());
            defaults->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(now));
            defaults->Post();
        }
        Apply(*defaults);
    }
    return true;
}

// Stores the present arrangement of panels as the layout of the register. False means that the
// user declined to lose the floating panels; nothing has been written then, though hidden panels
// are already gone from the card.
bool SaveDockLayout(ui::TOrmelCustomCardForm& ACard)
{
    for (ui::TOrmelDockPanel* p : ui::FormDockPanels(ACard))
        if (!ui::DockVisible(p))
            FreePanel(ACard, p);
    // The list is taken again because the loop above may have deleted panels from the earlier one.
    const std::vector<ui::TOrmelDockPanel*> panels = ui::FormDockPanels(ACard);
    const bool floating = std::any_of(panels.begin(), panels.end(), [](ui::TOrmelDockPanel* p) { return p->isWindow(); });
    if (floating) {
        if (services::AskButtons(
                QStringLiteral("Обнаружены незакрепленные контейнеры. Все незакрепленные контейнеры будут удалены! "
                               "Продолжить?"),
                ui::miConfirmation, {QStringLiteral("OK"), QStringLiteral("Отмена")}, 1)
            != 1)
            return false;
        for (ui::TOrmelDockPanel* p : panels)
            if (p->isWindow())
                FreePanel(ACard, p);
    }
    const int reestr = ACard.OrmelProperties().Reestr();
    const int menu = ACard.OrmelProperties().ReestrMenuID;
    auto rows = OpenRows("DockLayoutsProv", reestr, menu);
    if (rows->IsEmpty()) {
        rows->Append();
        rows->FieldByName(QStringLiteral("ID")).SetValue(IntValue(services::GetGenValue(QStringLiteral("DockLayouts"))));
        rows->FieldByName(QStringLiteral("Reestr_ID")).SetValue(IntValue(reestr));
        rows->FieldByName(QStringLiteral("ReestrMenuID")).SetValue(MenuValue(menu));
    } else
        rows->Edit();
    // The new time also retires the sizes of users: LoadDockLayout ignores those saved before it,
    // and UserDockLayoutStorable refuses sizes from cards opened with the earlier layout.
    rows->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(services::GetServerDate()));
    bool asDefault = false;
    // A new row has no default layout either, so the question comes at the first save too. Once
    // LayoutDef is filled, it is left alone here.
    if (rows->FieldByName(QStringLiteral("LayoutDef")).IsNull())
        asDefault
            = services::AskButtons(QStringLiteral("Для данного реестра отсутствуют настройки макета контейнеров по умолчанию. "
                                                  "Хотите сохранить текущие настройки макета контейнеров как настройки по "
                                                  "умолчанию? В будущем Вы смоожете откатиться до настроек по умолчанию "
                                                  "соответсвуюзей кнопки в панели инструментов."),
                  ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            == 1;
    const QByteArray stream = ui::SaveDockLayoutStream(ACard);
    rows->FieldByName(QStringLiteral("Layout")).SetValue(Variant(stream));
    if (asDefault)
        rows->FieldByName(QStringLiteral("LayoutDef")).SetValue(Variant(stream));
    rows->Post();
    Apply(*rows);
    return true;
}

// The pages are stored before the panels. If the user cancels at the question about floating
// panels, the result is False but the pages have been saved.
bool SaveDefaultLayouts(ui::TOrmelCustomCardForm& ACard)
{
    return SavePageLayouts(ACard) && SaveDockLayout(ACard);
}

// Stores the panel sizes of the current user. In design, or for a card without a stored layout,
// there is nothing to keep and the result is False.
bool SaveUserDockLayout(ui::TOrmelCustomCardForm& ACard)
{
    if (InDesign(ACard) || ACard.DockLayoutID == 0)
        return false;
    // The time of the layout is read afresh and compared with the one the card was loaded with. If
    // the layout was saved again meanwhile, or its row is gone, the sizes are dropped.
    const Variant stored = services::GetSQLValue(QStringLiteral("select LastAccess from design.DockLayouts where ID = :ID"),
        {{QStringLiteral("ID"), IntValue(ACard.DockLayoutID)}});
    if (stored.IsEmptyOrNull() || !UserDockLayoutStorable(stored.AsDateTime(), ACard.DockLayoutTimeStamp()))
        return false;
    auto cds = std::make_unique<db::TClientDataSet>();
    cds->SetRemoteServer(&services::Services().Providers());
    cds->SetProviderName(QStringLiteral("UserDockLayoutsProv"));
    cds->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("DockLayouts_ID")).SetValue(IntValue(ACard.DockLayoutID));
    cds->Open();
    if (cds->IsEmpty()) {
        cds->Append();
        cds->FieldByName(QStringLiteral("DockLayouts_ID")).SetValue(IntValue(ACard.DockLayoutID));
    } else
        cds->Edit();
    // Only sizes are stored, not the arrangement, in the form that ApplyDockSizes reads back over
    // the register's layout.
    cds->FieldByName(QStringLiteral("Layout")).SetValue(Variant(ui::SaveDockSizes(ACard)));
    cds->Post();
    Apply(*cds);
    return true;
}

// Asks for the title and place of a page being added and returns them through the parameters. On
// cancel AConfirmed is False and the other three keep their values.
void AddDesignPage(ui::TOrmelPageControl& APageControl, ui::TOrmelDesignTabSheet& APage, QString& ACaption, QString& AAlias,
    int& AIndex, bool& AConfirmed)
{
    TManageDesignPageFrm dlg;
    const int index = APageControl.indexOf(&APage);
    dlg.SetPage(APageControl.tabText(index), index, APageControl.count(), false);
    AConfirmed = RunDialog(dlg) == QDialog::Accepted;
    if (!AConfirmed)
        return;
    ACaption = dlg.TitleEdit->text();
    AAlias = NewPageAlias();
    // The dialog counts from 1 and the page control from 0, so an entered 3 becomes index 2.
    AIndex = dlg.IndexEdit->value() > 0 ? dlg.IndexEdit->value() - 1 : index;
}

// Changes the title and place of an existing page. The page control is found two levels up, past
// the internal stack; a page outside one is ignored.
void EditDesignPage(ui::TOrmelDesignTabSheet& APage)
{
    QWidget* stack = APage.parentWidget();
    auto* pc = stack ? dynamic_cast<ui::TOrmelPageControl*>(stack->parentWidget()) : nullptr;
    if (!pc)
        return;
    TManageDesignPageFrm dlg;
    const int index = pc->indexOf(&APage);
    dlg.SetPage(pc->tabText(index), index, pc->count(), true);
    if (RunDialog(dlg) != QDialog::Accepted)
        return;
    // The alias is passed on unchanged, because SavePageLayouts finds the stored row by it.
    pc->SetDesignInfo(
        APage, dlg.TitleEdit->text(), APage.Alias(), dlg.IndexEdit->value() > 0 ? dlg.IndexEdit->value() - 1 : index);
}

// Tells the card manager which panel is active in design, or null when the panel loses activation.
// Outside design nothing is reported.
void DockPanelActivated(ui::TOrmelDockPanel& APanel, bool AActive)
{
    QWidget* form = PanelForm(APanel);
    auto* card = dynamic_cast<ui::TOrmelCustomCardForm*>(form);
    // a card docked into a host window (the object-tree card): the nearest card above the panel, the host told
    for (QWidget* w = APanel.parentWidget(); !card && w; w = w->parentWidget())
        card = dynamic_cast<ui::TOrmelCustomCardForm*>(w);
    if (!card || !InDesign(*card))
        return;
    // The manager is looked for on the window and not on the card found above, as a docked card
    // has its host for a window. Both manager interfaces are tried, this namespace's own first.
    ui::TOrmelDockPanel* active = AActive ? &APanel : nullptr;
    if (auto* manager = dynamic_cast<IOrmelCardManager*>(form))
        manager->SetActiveDockPanel(active);
    else if (auto* host = dynamic_cast<forms::IOrmelCardManager*>(form))
        host->SetActiveDockPanel(active);
}

TDockChoicerFrm::TDockChoicerFrm(ui::TOrmelCustomCardForm& ACard, QWidget* AOwner)
    : QDialog(AOwner)
    , Card(ACard)
{
    setObjectName(QStringLiteral("DockChoicerFrm"));
    setWindowTitle(QStringLiteral("Выбор контейнеров"));
    setWindowFlag(Qt::Tool);
    using Self = TDockChoicerFrm;
    static const forms::TNode kLayout = forms::Panel(forms::TLayout::Vertical,
        {
            forms::Custom(ORMEL_MEMBER(DocksCheckList)),
            SaveCancelRow(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Выбрать"), ORMEL_MEMBER(CancelBtn)),
        });
    forms::Build(*this, kLayout, this);
    DocksCheckList->setSortingEnabled(true);
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Offers the linked kinds that are not visible on the card. A closed but still existing panel
// counts as absent and can be chosen again.
void TDockChoicerFrm::InitAvialableDocks()
{
    DocksCheckList->clear();
    auto rows = OpenLinks(Card.OrmelProperties().Reestr());
    const std::vector<ui::TOrmelDockPanel*> panels = ui::FormDockPanels(Card);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString alias = rows->FieldByName(QStringLiteral("Alias")).AsString();
        if (std::any_of(
                panels.begin(), panels.end(), [&](ui::TOrmelDockPanel* p) { return p->Alias() == alias && ui::DockVisible(p); }))
            continue;
        if (!FindDockFormInfo(alias))
            continue; // a kind without a registered form is never offered
        // The item is created with its text already set, because the list sorts on insertion. The
        // alias travels in the user data, so the choice does not depend on the displayed name.
        auto* item = new QListWidgetItem(rows->FieldByName(QStringLiteral("FullName")).AsString(), DocksCheckList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, alias);
    }
}

// Floats a panel for each ticked kind. The designer docks it by hand afterwards; SaveDockLayout
// deletes those still floating, after asking.
void TDockChoicerFrm::SaveExitBtnClick()
{
    QWidget* form = Card.window();
    for (int i = 0; i < DocksCheckList->count(); ++i) {
        QListWidgetItem* item = DocksCheckList->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString alias = item->data(Qt::UserRole).toString();
        const TDockFormInfo* info = FindDockFormInfo(alias);
        if (!info)
            continue;
        // A panel of this alias left on the card is used again, so reopening a closed one makes no
        // second panel. A new one belongs to the card and is named after its alias,
        // "Map_DockPanel" for example.
        ui::TOrmelDockPanel* panel = nullptr;
        for (ui::TOrmelDockPanel* p : ui::FormDockPanels(Card))
            if (p->Alias() == alias && !panel)
                panel = p;
        if (!panel) {
            panel = new ui::TOrmelDockPanel(&Card);
            panel->SetName(alias + QStringLiteral("_DockPanel"));
            panel->SetCaption(info->Desc);
            panel->CloseButton = true;
        }
        QRect r(QPoint(), panel->size());
        // Centres the panel over the card's window. A window at x 100 and 800 wide with a panel
        // 200 wide gives 100 + 400 - 100 = 400.
        if (form)
            r.moveTopLeft(QPoint(qRound(form->x() + form->width() / 2.0 - r.width() / 2.0),
                qRound(form->y() + form->height() / 2.0 - r.height() / 2.0)));
        ui::FloatPanel(*panel, r);
        panel->setVisible(true);
    }
    accept();
}

// The result of the dialog is not needed, since the button's handler has already placed the
// panels.
void ShowDockChoicer(ui::TOrmelCustomCardForm& ACard)
{
    TDockChoicerFrm dlg(ACard);
    dlg.InitAvialableDocks();
    RunDialog(dlg);
}

TDockManagerFrm::TDockManagerFrm(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DockManagerFrm"));
    setWindowTitle(QStringLiteral("Настройки контейнера"));
    using Self = TDockManagerFrm;
    static const forms::TNode kLayout = forms::Panel(forms::TLayout::Vertical,
        {
            forms::Custom(ORMEL_MEMBER(dockBaseNameLabel)),
            forms::Panel(forms::TLayout::Form,
                {
                    forms::Field(
                        ORMEL_MEMBER(DockNameEdit), "", QStringLiteral("Отображаемое название контейнера (в дизайнере)")),
                    forms::Field(ORMEL_MEMBER(DockTitleEdit), "", QStringLiteral("Заголовок контейнера")),
                })
                .Tight(),
            forms::Button(ORMEL_MEMBER(ShowTitleCheckBox), QStringLiteral("Показывать заголовок")),
            SaveCancelRow(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Применить"), ORMEL_MEMBER(CancelBtn)),
        });
    forms::Build(*this, kLayout, this);
    // The limits are in place before Init fills the fields, so a longer stored text is cut to 64
    // characters there as well.
    DockNameEdit->setMaxLength(64);
    DockTitleEdit->setMaxLength(64);
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Binds the dialog to a panel and loads the link of its alias. The register is taken from the form
// that holds the panel, so a panel outside an Ormel form raises. Without a link the fields stay
// unfilled.
void TDockManagerFrm::Init(ui::TOrmelDockPanel& ADockPanel)
{
    QWidget* form = PanelForm(ADockPanel);
    if (!form)
        throw EOrmelError(QStringLiteral("Не удалось получить доступ к форме!"));
    auto* ormelForm = dynamic_cast<ui::TOrmelCustomForm*>(form);
    if (!ormelForm)
        throw EOrmelError(QStringLiteral("Неверный класс формы! Сообщите разработчику!"));
    Reestr = ormelForm->OrmelProperties().Reestr();
    InnerDockPanel = &ADockPanel;
    auto link = OpenLinks(Reestr, ADockPanel.Alias());
    if (link->IsEmpty())
        return;
    InnerDockID = link->FieldByName(QStringLiteral("ID")).AsInteger();
    dockBaseNameLabel->setText(link->FieldByName(QStringLiteral("FullName")).AsString());
    DockNameEdit->setText(link->FieldByName(QStringLiteral("FinalDockName")).AsString());
    DockTitleEdit->setText(link->FieldByName(QStringLiteral("FinalDockTitle")).AsString());
    ShowTitleCheckBox->setChecked(link->FieldByName(QStringLiteral("ShowTitle")).AsBoolean());
}

// Writes the fields into the link of the register whose kind is InnerDockID. The fields were
// filled with the resolved texts, so applying them unchanged stores a name that had been a
// fallback as the link's own.
void TDockManagerFrm::SaveExitBtnClick()
{
    auto cds = std::make_unique<db::TClientDataSet>();
    cds->SetRemoteServer(&services::Services().Providers());
    cds->SetProviderName(QStringLiteral("ReestrDockLinksProv"));
    cds->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Key_ID")).SetValue(IntValue(Reestr));
    cds->Open();
    for (cds->First(); !cds->Eof(); cds->Next())
        if (cds->FieldByName(QStringLiteral("SpDocks_ID")).AsInteger() == InnerDockID) {
            cds->Edit();
            cds->FieldByName(QStringLiteral("DockName")).SetValue(Variant(DockNameEdit->text()));
            cds->FieldByName(QStringLiteral("DockTitle")).SetValue(Variant(DockTitleEdit->text()));
            cds->FieldByName(QStringLiteral("ShowTitle")).SetValue(Variant(ShowTitleCheckBox->isChecked()));
            cds->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(services::GetServerDate()));
            cds->Post();
            Apply(*cds);
            break;
        }
    // The caption takes the designer's name, not the title, matching what ApplyReestrDockLinks
    // shows in design.
    if (InnerDockPanel)
        InnerDockPanel->SetCaption(DockNameEdit->text());
    accept();
}

void ShowDockManager(ui::TOrmelDockPanel& ADockPanel)
{
    TDockManagerFrm dlg;
    dlg.Init(ADockPanel);
    RunDialog(dlg);
}

} // namespace ormel::client
