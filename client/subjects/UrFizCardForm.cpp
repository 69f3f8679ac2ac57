/*
 * Shows and edits the card of one subject, with panels, captions and length limits that follow its
 * register number. Init and ObjectCard lead to InitInHost, which settles the register and the
 * document of a change before the base form's InitCard; AfterInit then sets the starting values
 * and hooks the field validators. A validator judges a new state or register, and the heavier
 * rebuilding waits until eventFilter sees the focus leave that editor. Codes, addresses,
 * sub-registers and bank rows live in detail datasets beside CDS, and Save checks both before
 * CardSave. The AN members remember the category, counter and template the register number was
 * last judged by.
 */
#include "client/subjects/UrFizCardForm.h"

#include "client/forms/CardAdapter.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/ReestrNumbers.h"
#include "client/forms/SubFormRows.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/subjects/BalObjINCounterForm.h"

#include "client/subjects/UrFizHistForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/Numbering.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/CardReestrList.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

namespace ormel::client::subjects {

namespace {
const QString kNewNumberText = QStringLiteral("Необходимо закрыть текущий и присвоить новый реестровый номер!");
}

ORMEL_REGISTER_WINDOW(TUrFizCardFrm, &TUrFizCardFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TUrFizCardFrm, "ObjectCard", &TUrFizCardFrm::ObjectCard);
ORMEL_REGISTER_CARD_CLASS(TUrFizCardFrm);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TUrFizCardFrm;
using namespace forms;

// Just an exact "Y" switches a feature on. The fallback is "N" unless the caller gives another, as
// the multiple-history constant does with "Y".
bool Yes(const char* AConst, const char* ADefault = "N")
{
    return services::ReadConstValue(QString::fromLatin1(AConst), QString::fromLatin1(ADefault), true) == QLatin1String("Y");
}

// Called before a direct write to a field; a record already in insert or edit state is left in it.
void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// The registers a subject may be of; any other comes into a new card as none.
constexpr int kOwnKinds[] = {11, 12, 16, 17, 18, 26, 27};

// Register 0 and the mixed registers 29 and 106 answer false. Register 12 is accepted here
// although SubjectReestrFilter does not offer it for moving a subject.
bool OwnKind(int AReestr)
{
    for (const int k : kOwnKinds)
        if (k == AReestr)
            return true;
    return false;
}

// The INN editor's hint and colour, as the check marks them.
class TEditorMarks : public services::IValueEditor {
public:
    explicit TEditorMarks(ui::TOrmelDataEditor& AEditor)
        : FEditor(AEditor)
    {
    }
    QString Hint() const override { return FEditor.toolTip(); }
    void SetHint(const QString& AHint) override { FEditor.setToolTip(AHint); }
    bool ReadOnly() const override { return FEditor.ReadOnly(); }
    void SetColor(int AColor) override
    {
        // the colour is BGR
        const QColor c(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
        // The colour goes to the inner widget where there is one, since that is the part whose
        // base the user sees; otherwise to the editor itself.
        QWidget* w = FEditor.InnerWidget() ? FEditor.InnerWidget() : &FEditor;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        w->setPalette(p);
    }

private:
    // Held by reference, so the marks object must not outlive the editor;
    // INNDBEditPropertiesValidate makes it on the stack for one check.
    ui::TOrmelDataEditor& FEditor;
};

const char* const kCodeWorkNames[] = {"OGRN", "KPP", "OKTMO", "OKVED"};

} // namespace

// Starts from the structure's defaults and changes what the register needs, touching no widget;
// ApplyReestrLayout puts the result on the form. Register 11 gets the organisation panel and a
// 10-digit INN, register 17 the name fields and no OGRN. PersonPanelByRight just asks for the
// personal panel: the caller still checks the right to it.
TUrFizKindLayout UrFizKindLayout(int AReestr, bool AHasOGRNIP, bool AHideFizNames)
{
    TUrFizKindLayout l;
    switch (AReestr) {
    case 11:
    case 16:
    case 26:
    case 27:
        l.OrgPanel = true;
        l.INNLength = 10;
        break;
    case 12: l.PersonPanelByRight = true; break;
    case 17:
        l.PersonPanelByRight = true;
        l.FIOPanel = true;
        l.OGRNVisible = false;
        l.AttrPanel = false;
        // The constant behind AHideFizNames hides the short and full names for register 17 alone;
        // in the other cases the default stands.
        l.NamePanel = !AHideFizNames;
        l.NameCaption = QStringLiteral("ФИО кратко");
        l.FullNameCaption = QStringLiteral("ФИО\r\nполностью");
        break;
    case 18:
        l.OrgPanel = true;
        l.PersonPanelByRight = true;
        l.FIOPanel = true;
        l.AttrPanel = false;
        // The number may be 15 characters long here, and its caption changes just when the code
        // book knows the OGRNIP kind, the same condition under which RefreshCodeEdits and
        // CodeEditValidate switch to that kind.
        l.OGRNMaxLength = 15;
        if (AHasOGRNIP)
            l.OGRNCaption = QStringLiteral("ОГРНИП");
        break;
    default: l.PersonPanelByRight = true; break;
    }
    return l;
}

// The phrases stand in the genitive because CardCaption puts a noun before them: register 17 in
// mode 3 gives "Добавление Физического лица". A register not listed, 0 included, gets the general
// phrase.
QString UrFizKindText(int AReestr)
{
    switch (AReestr) {
    case 11: return QStringLiteral("Муниципального/Государственного предприятия, учреждения");
    case 12: return QStringLiteral("Акций, долей, паев");
    case 16: return QStringLiteral("Юридического лица");
    case 17: return QStringLiteral("Физического лица");
    case 18: return QStringLiteral("Индивидуального предпринимателя/Крестьянско-фермерского хозяйства");
    case 26: return QStringLiteral("Акционерного общества");
    case 27: return QStringLiteral("Хозяйственного общества");
    default: return QStringLiteral("Юридического или физического лица, ИП");
    }
}

const TCardDecl& TUrFizCardFrm::Declaration()
{
    // Built once and shared by the cards, so nothing here may depend on the register or on rights;
    // such differences are applied later to the built widgets.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_ЮФЛ");
        c.MinWidth = 780;
        c.MinHeight = 570;
        c.HelpContext = 1;
        c.MainTab = {
            Panel(ORMEL_MEMBER(UpPanel), TLayout::Form,
                {
                    Row(QStringLiteral("Код"),
                        {
                            Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly(),
                            Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")).WithStretch(1),
                            Field(ORMEL_MEMBER(IsSMBusinessCB), "IsSMBusiness", QStringLiteral("СМП")),
                        }),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "SpReestr_ID", QStringLiteral("Реестр/Тип")).List("SpReestrCDS"),
                    Row(QStringLiteral("Подреестр"),
                        {
                            Field(ORMEL_MEMBER(PodReestrDBLEditTree), "SpPodReestr_ID").List("SpReestrCDS").WithStretch(1),
                            // the periods of the sub-registers, the current one of which the editor shows
                            Button(ORMEL_MEMBER(PodReestrBtn), QStringLiteral("...")).ViewRight("PodReestr"),
                        }),
                    Row(QStringLiteral("№ в реестре"),
                        {
                            Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").ReadOnly().WithStretch(1),
                            Field(ORMEL_MEMBER(DReestrDbEdit), "DReestr").ReadOnly().OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(NReestrBtn), QStringLiteral("№ в реестре")).ViewRight("NReestr"),
                        }),
                    Row(QStringLiteral("ИНН"),
                        {
                            Field(ORMEL_MEMBER(INNDBEdit), "INN").WithStretch(1),
                            Label(QStringLiteral("ОГРН")),
                            // the code row in force; typed, it becomes one
                            Field(ORMEL_MEMBER(OGRNDBEdit), "OGRN").WithStretch(1),
                        }),
                }),
            Panel(ORMEL_MEMBER(FIOPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(SurNameDBEdit), "SurName", QStringLiteral("Фамилия")),
                    Field(ORMEL_MEMBER(FirstNameDBEdit), "FirstName", QStringLiteral("Имя")),
                    Field(ORMEL_MEMBER(PatronymicDBEdit), "Patronymic", QStringLiteral("Отчество")),
                }),
            Panel(ORMEL_MEMBER(NamePanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameDBEdit), "Name", QStringLiteral("Наименование")).CaptionAs(ORMEL_MEMBER(NameLabel)),
                    FieldWithButton(QStringLiteral("Полное\r\nнаименование"),
                        Field(ORMEL_MEMBER(FullNameDBEdit), "FullName").OfKind(ui::TValueKind::vkMemo),
                        Button(ORMEL_MEMBER(OrgFToNameBtn), QStringLiteral("ОПФ")))
                        .CaptionAs(ORMEL_MEMBER(FullNameLabel)),
                }),
            Panel(ORMEL_MEMBER(AttrPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(KPPDBEdit), "KPP", QStringLiteral("КПП")),
                    Field(ORMEL_MEMBER(OKTMODBEdit), "OKTMO", QStringLiteral("ОКТМО")),
                    Field(ORMEL_MEMBER(OKVEDDBEdit), "OKVED", QStringLiteral("ОКВЭД")),
                }),
            Group(ORMEL_MEMBER(OrgPanel), QStringLiteral("Организация"), TLayout::Form,
                {
                    Row(QStringLiteral("ОКОПФ"),
                        {
                            Field(ORMEL_MEMBER(OrgFDBLEdit), "SpOrgF_ID").List("SpOrgFCDS").WithStretch(1),
                            Custom(ORMEL_MEMBER(OrgFDBLEditTree)).WithStretch(1),
                            ChooseButton(ORMEL_MEMBER(actOrgFSpr)),
                        }),
                    Row(QStringLiteral("ОКВЭД"),
                        {
                            Field(ORMEL_MEMBER(VidDDBLEdit), "SpVidD_ID").List("SpVidDCDS").WithStretch(1),
                            Custom(ORMEL_MEMBER(VidDDBLEditTree)).WithStretch(1),
                            ChooseButton(ORMEL_MEMBER(actVidDSpr)),
                        }),
                    Row(QStringLiteral("Вид собственности"),
                        {
                            Field(ORMEL_MEMBER(VidSobDBLEdit), "SpVidSob_ID").List("SpVidSobCDS").WithStretch(1),
                            Custom(ORMEL_MEMBER(VidSobDBLEditTree)).WithStretch(1),
                            ChooseButton(ORMEL_MEMBER(actVidSobSpr)),
                        }),
                    Field(ORMEL_MEMBER(DirDBEdit), "Dir", QStringLiteral("Руководитель")),
                    Field(ORMEL_MEMBER(DirPostDBEdit), "DirPost", QStringLiteral("Должность")),
                    Field(ORMEL_MEMBER(BuhDBEdit), "Buh", QStringLiteral("Гл. бухгалтер")),
                }),
            Group(ORMEL_MEMBER(PersonPanel), QStringLiteral("Личные данные физического лица"), TLayout::Form,
                {
                    Row(QStringLiteral("Дата рождения"),
                        {
                            DateField(ORMEL_MEMBER(DatRDBEdit), "DatR"),
                            Field(ORMEL_MEMBER(PolDBLEdit), "SpPol_ID", QStringLiteral("Пол")).List("SpPolCDS", "Litera"),
                            DateField(ORMEL_MEMBER(DeathDatDBEdit), "DeathDat", QStringLiteral("Дата смерти")),
                        }),
                    Field(ORMEL_MEMBER(PlaceRDBEdit), "PlaceR", QStringLiteral("Место рождения"))
                        .CaptionAs(ORMEL_MEMBER(PlaceRLabel)),
                    FieldWithButton(QStringLiteral("Документ"), Field(ORMEL_MEMBER(PaspDBEdit), "Pasp").ReadOnly(),
                        Button(ORMEL_MEMBER(PaspBtn), QStringLiteral("..."))
                            .WithHint(QStringLiteral("Удостоверение личности"))
                            .ViewRight("Pasp")),
                    // shown only: a typed value would reach no code row
                    FieldWithButton(QStringLiteral("СНИЛС"), Field(ORMEL_MEMBER(SNILSDBEdit), "SNILS").ReadOnly(),
                        Button(ORMEL_MEMBER(FamilyBtn), QStringLiteral("Семья")).ViewRight("Family")),
                }),
            Panel(ORMEL_MEMBER(BottomPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(EMailDBEdit), "EMail", QStringLiteral("Эл. почта")),
                    Field(ORMEL_MEMBER(HistNameDBEdit), "Hist_Name", QStringLiteral("Реорганизован из")).ReadOnly(),
                    Field(ORMEL_MEMBER(ObjNameDBMemo), "ObjName", QStringLiteral("Дополнительная информация")),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                    Row(QStringLiteral("Включен"),
                        {
                            DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat"),
                            Field(ORMEL_MEMBER(CreateReasonDBLEdit), "SpCreateReason_ID")
                                .List("SpCreateReasonCDS")
                                .WithStretch(1),
                            Button(ORMEL_MEMBER(CreateBtn), QStringLiteral("Образовано")),
                        }),
                    Row(QStringLiteral("Исключен"),
                        {
                            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat").ReadOnly(),
                            Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID")
                                .List("SpArhReasonCDS")
                                .ReadOnly()
                                .WithStretch(1),
                            Button(ORMEL_MEMBER(ArhBtn), QStringLiteral("В архив")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(HistBtn), QStringLiteral("История")).ViewRight("Hist"),
                            Button(ORMEL_MEMBER(TelBtn), QStringLiteral("Контакты")).ViewRight("Tel"),
                            Button(ORMEL_MEMBER(BankBtn), QStringLiteral("Банк")).ViewRight("Bank"),
                            Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                            Button(ORMEL_MEMBER(OperBtn), QStringLiteral("Операции")),
                            Stretch(),
                        }),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite)),
        };
        c.SubForms = SubFormsOf({{"NReestr", "T_NReestrFrm", "NReestr"}, {"PodReestr", "T_PodReestrFrm", "PodReestr"},
            {"Pasp", "T_PaspFrm", "Pasp"}, {"Tel", "T_TelFrm", "Tel"}, {"Family", "T_FamilyFrm", "Family"},
            {"Pict", "T_PictFrm", "Pict"}, {"NameHist", "TUrFizNameHistFrm", ""}, {"Hist", "T_HistFrm", "Hist"},
            {"Changes", "T_ChangesFrm", ""}, {"Files", "T_FilesFrm", ""}});
        // These values belong to the source record: its archiving, its numbers, its documents and
        // its place in the treasury. BegDat is not in the list because AfterCopy works it out from
        // the source's state and end date.
        c.NotCopied = {QStringLiteral("EndDat"), QStringLiteral("SpArhReason_ID"), QStringLiteral("INN"),
            QStringLiteral("DocsIn_ID"), QStringLiteral("DocsOut_ID"), QStringLiteral("NReestr"), QStringLiteral("DReestr"),
            QStringLiteral("OldInKazna"), QStringLiteral("InKazna"), QStringLiteral("BalObjINCounter"), QStringLiteral("BalID"),
            // the codes in force are the source's rows, not this subject's
            QStringLiteral("OGRN"), QStringLiteral("KPP"), QStringLiteral("OKTMO"), QStringLiteral("OKVED"),
            QStringLiteral("SNILS"), QStringLiteral("NDocIn"), QStringLiteral("DDocIn"), QStringLiteral("NDocOut"),
            QStringLiteral("DDocOut")};
        return c;
    }();
    return d;
}

TUrFizCardFrm::TUrFizCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UrFizCardFrm"));
    // a subject's tree holds the subjects under it (branches, subdivisions)
    setProperty("ObjectTreeCaption", QStringLiteral("Подчиненные субъекты"));
    Generator = QStringLiteral("UrFiz");
    // The widget members used below are set by this call, so it stands before the first of them.
    BuildForm();
    // the pages of the register's layout get room of their own below the fields
    MainTabDockSite->setMinimumHeight(360);
    OGRNLabel = nullptr;
    // The label has no member in the declaration and is found by its text. The search must run
    // before ApplyReestrLayout, which may change that text to "ОГРНИП". If the declared caption
    // changes, this search has to change with it, or the label stays null and is no longer hidden
    // with its editor.
    for (QLabel* l : UpPanel->findChildren<QLabel*>())
        if (l->text() == QLatin1String("ОГРН"))
            OGRNLabel = l;
    HideSpFizNameFields = Yes("HideSpFizNameFields");
    // Just the hint is set here; AfterReInitCanCard makes the three editors read-only under the
    // same constant.
    if (Yes("DirAndBuhInContacts"))
        for (ui::TOrmelDataEditor* e : {DirDBEdit, DirPostDBEdit, BuhDBEdit})
            e->setToolTip(QStringLiteral("Для редактирования нажмите кнопку \"Контакты\""));
    // the debt mark takes a line of its own above the e-mail, shown only for a debtor
    LDolgLabel = new QLabel(BottomPanel);
    LDolgLabel->setObjectName(QStringLiteral("LDolgLabel"));
    if (auto* form = qobject_cast<QFormLayout*>(BottomPanel->layout())) {
        form->insertRow(0, LDolgLabel);
        form->setRowVisible(LDolgLabel, false);
    }
    QObject::connect(OrgFToNameBtn, &QPushButton::clicked, this, [this] { OrgFToNameBtnClick(); });
    // each classification: its list or its tree by the constant, and its book in choose mode
    const struct {
        ui::TOrmelDBLookupComboBox* List;
        ui::TOrmelDBTreeListLookupCombo* Tree;
        QPushButton* Choose;
        const char* Book;
        const char* Field;
    } classes[] = {{OrgFDBLEdit, OrgFDBLEditTree, actOrgFSpr, "SpOrgFCDS", "SpOrgF_ID"},
        {VidDDBLEdit, VidDDBLEditTree, actVidDSpr, "SpVidDCDS", "SpVidD_ID"},
        {VidSobDBLEdit, VidSobDBLEditTree, actVidSobSpr, "SpVidSobCDS", "SpVidSob_ID"}};
    // The index k is the classification's number throughout the class: 0 SpOrgF, 1 SpVidD, 2
    // SpVidSob. The constants in ClassWithTree, kClassBooks, FClassTrees and the local arrays of
    // editors follow the same order, so a new classification has to be added to them at the same
    // place.
    for (int k = 0; k < 3; ++k) {
        const auto& c = classes[k];
        const bool tree = ClassWithTree(k);
        c.List->setVisible(!tree);
        c.Tree->setVisible(tree);
        if (tree) {
            // the list editor is unbound, the tree writes the field
            c.List->SetDataField(QString());
            c.Tree->SetDataSource(DS);
            c.Tree->SetDataField(QString::fromLatin1(c.Field));
            db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(c.Book));
            services::OpenDataSetIfClosed(&book); // the tree is made of the rows the book holds now
            // A book without a Parent_ID field is given an empty parent name instead of the name
            // of a field it does not have.
            c.Tree->OrmelProperties().SetListSource(&book, QStringLiteral("ID"),
                book.FindField(QStringLiteral("Parent_ID")) ? QStringLiteral("Parent_ID") : QString(), QStringLiteral("Name"));
            c.Tree->OrmelProperties().AutoExpand = true;
            // The tree starts closed to changes and is opened by AfterReInitCanCard once the main
            // right is known.
            c.Tree->ReadOnly = true;
            // Both the edit line and the inner tree are watched: eventFilter narrows the book when
            // the line opens the list and restores it when the tree hides.
            c.Tree->Line()->installEventFilter(this);
            c.Tree->InnerTreeList()->installEventFilter(this);
        } else {
            // The register is read when the list drops down, so a register changed on the open
            // card is followed. The list pointer is captured by value because the structure it
            // comes from is gone after the constructor.
            c.List->SetPopupHooks([this, list = c.List] { services::NarrowLookup(list, CDS, OrmelProperties().Reestr()); },
                [list = c.List] { services::WidenLookup(list); });
        }
        QObject::connect(c.Choose, &QPushButton::clicked, this, [this, k] { ShowClassSpr(k); });
    }
    // the button opens the name history, its menu the predecessor and the subjects made from this one
    QObject::connect(HistBtn, &QPushButton::clicked, this, [this] { ShowNameHist(); });
    HistMenuBtn = new QToolButton(HistBtn->parentWidget());
    HistMenuBtn->setObjectName(QStringLiteral("HistMenuBtn"));
    HistMenuBtn->setPopupMode(QToolButton::InstantPopup);
    HistMenuBtn->setArrowType(Qt::DownArrow);
    if (auto* row = qobject_cast<QBoxLayout*>(HistBtn->parentWidget()->layout()))
        row->insertWidget(row->indexOf(HistBtn) + 1, HistMenuBtn);
    HistMenu = new QMenu(HistMenuBtn);
    HistMenu->setObjectName(QStringLiteral("HistMenu"));
    HistN = HistMenu->addAction(QStringLiteral("Открыть историю"));
    HistN->setObjectName(QStringLiteral("HistN"));
    NameHistN = HistMenu->addAction(QStringLiteral("История наименований"));
    NameHistN->setObjectName(QStringLiteral("NameHistN"));
    HistMenu->setDefaultAction(NameHistN);
    DerivedN = HistMenu->addAction(QStringLiteral("Показать объекты, ссылающиеся на данный"));
    DerivedN->setObjectName(QStringLiteral("DerivedN"));
    QObject::connect(HistN, &QAction::triggered, this, [this] { ShowHist(); });
    QObject::connect(NameHistN, &QAction::triggered, this, [this] { ShowNameHist(); });
    QObject::connect(DerivedN, &QAction::triggered, this, [this] { ShowDerivedSubjects(); });
    // The menu entry takes the button's state each time the menu opens, so it follows a change of
    // rights without being told.
    QObject::connect(HistMenu, &QMenu::aboutToShow, this, [this] { HistN->setEnabled(HistBtn->isEnabled()); });
    HistMenuBtn->setMenu(HistMenu);
    OperationPopupMenu = new QMenu(OperBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    // Gives the entry an object name and returns the action, which RefreshOperationsMenu later
    // hides or disables through its member.
    const auto item = [this](const char* AName, const QString& ACaption, std::function<void()> ARun) {
        QAction* a = OperationPopupMenu->addAction(ACaption);
        a->setObjectName(QString::fromLatin1(AName));
        QObject::connect(a, &QAction::triggered, this, std::move(ARun));
        return a;
    };
    FilesItem = item(
        "FilesItem", QStringLiteral("Прикрепленные файлы"), [this] { forms::EditSubFormRows(*this, QStringLiteral("Files")); });
    BaseItem = item("G1", QStringLiteral("Принадлежность к базе данных"), [this] {
        // The base is remembered before the window opens; CheckBaseChange runs just when the
        // window has really changed it and compares the new one with this value.
        const int base = IntOf(CDS, "SpBase_ID");
        services::ShowBaseFrm(CDS, OrmelProperties().Reestr(), Mode());
        if (IntOf(CDS, "SpBase_ID") != base)
            CheckBaseChange(base);
    });
    ZerevImportItem = item("ZerevImportItem", QStringLiteral("Поиск и импорт субъекта из VADAZ"), [this] {
        // The hook may be unset, so it is tested at the call. It is given ZEREV_ID, and Save links
        // the subject to the outside card when that value is not empty.
        if (const auto& import = forms::CardOperationHooks().ImportSubjectFromZEREV)
            import(*this, ZEREV_ID);
    });
    IoLogSeparator = OperationPopupMenu->addSeparator();
    IoLogItem = item("ioLogObjItem", QStringLiteral("Информационный обмен"), [this] {
        if (const auto& log = forms::CardOperationHooks().ExchangeLog; log && CDS && CDS->Active() && !CDS->IsEmpty())
            log(CDS, Mode(), QStringLiteral("UrFiz"), this);
    });
    BalObjINCounterItem = item("BalObjINCounterItem", QStringLiteral("Счетчик идентификационных номеров объектов на балансе"),
        [this] { ShowBalObjINCounter(); });
    OperationPopupMenu->addSeparator();
    ChangesItem = item("ChangesItem", QStringLiteral("Записи об изменениях"),
        [this] { forms::EditSubFormRows(*this, QStringLiteral("Changes")); });
    UserOperItem = item("UserOperItem", QStringLiteral("Показать протокол операций"), [this] {
        if (const auto& protocol = forms::CardOperationHooks().ChangeProtocol)
            protocol(CDS, Mode());
    });
    AuditItem = item("AuditItem", QStringLiteral("Показать протокол аудита изменений карточки"), [this] {
        if (CDS && CDS->Active() && !CDS->IsEmpty())
            services::ShowAuditProtocol(IntOf(CDS, "ID"));
    });
    QObject::connect(OperationPopupMenu, &QMenu::aboutToShow, this, [this] { RefreshOperationsMenu(); });
    OperBtn->setMenu(OperationPopupMenu);
    QObject::connect(CreateBtn, &QPushButton::clicked, this, [this] { EditCreateInfo(); });
    QObject::connect(ArhBtn, &QPushButton::clicked, this, [this] { EditArhInfo(); });
    QObject::connect(NReestrBtn, &QPushButton::clicked, this, [this] { AssignReestrNumber(false, true, false); });
    QObject::connect(PodReestrBtn, &QPushButton::clicked, this, [this] { EditPeriodRows(QStringLiteral("PodReestr")); });
    QObject::connect(BankBtn, &QPushButton::clicked, this, [this] { ShowBank(); });
    QObject::connect(TelBtn, &QPushButton::clicked, this, [this] { EditPeriodRows(QStringLiteral("Tel")); });
    QObject::connect(FamilyBtn, &QPushButton::clicked, this, [this] { EditPeriodRows(QStringLiteral("Family")); });
    QObject::connect(PaspBtn, &QPushButton::clicked, this, [this] { EditPeriodRows(QStringLiteral("Pasp")); });
    QObject::connect(PictBtn, &QPushButton::clicked, this, [this] { forms::EditSubFormRows(*this, QStringLiteral("Pict")); });
    // A value the editor has already refused is not looked at. AValue is passed by reference, so
    // PodReestrEditValidate can put null in its place.
    PodReestrDBLEditTree->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid)
            PodReestrEditValidate(AValue);
    };
    TimerShowed = new QTimer(this);
    TimerShowed->setInterval(50);
    QObject::connect(TimerShowed, &QTimer::timeout, this, [this] { TimerShowedTimer(); });
    // The shared slot gets a plain pointer to the adapter this card owns. The destructor releases
    // the slot while the adapter still exists, so the slot does not keep a dangling pointer.
    FAsCard = std::make_unique<forms::TCardFormAdapter<>>(*this, services::TCardClass::UrFizCard);
    FOpenCardSlot.Take(services::OpenCards().UrFizCard, FAsCard.get());
}

void TUrFizCardFrm::showEvent(QShowEvent* e)
{
    TCardForm::showEvent(e);
    // A card hidden and shown again must not start the timer a second time, as the preset document
    // would be offered again.
    if (!IsFirstShow)
        return;
    IsFirstShow = false;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // the preset document is asked for once the card is on the screen
    TimerShowed->start();
}

void TUrFizCardFrm::RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    FollowSavedDocument(ADocID, ANDoc, ADocType, ADDoc);
}

void TUrFizCardFrm::PodReestrEditValidate(Variant& AValue)
{
    if (!IsEditMode() || PodReestrDBLEditTree->ReadOnly())
        return;
    // The rows may not have been loaded yet; the sub-form is created so that the search for
    // today's row has a dataset to look in.
    if (!DetailDataSet(QStringLiteral("PodReestr")))
        CreateSubForm(QStringLiteral("PodReestr"), false);
    // A key of 0 means that nothing is chosen and is turned into null before it can be written as
    // a reference.
    if (!AValue.IsEmptyOrNull() && AValue.AsInteger() == 0)
        AValue = Variant::Null();
    // the editor's row is the one in force today
    int row = forms::TodayRowID(DetailDataSet(QStringLiteral("PodReestr")));
    static const forms::TPeriodPicker pod {
        "PodReestr", "SpPodReestr_ID", "Вы хотите удалить \"подреестр\"?", "Удаление подреестра", true};
    const int reestr = IntOf(CDS, "SpReestr_ID");
    // The callback gets the sub-register in force after the change and compares the register
    // category for it, with 0 standing for none. When the change is not applied, the editor's
    // value goes back to null.
    if (!forms::ApplyPeriodPickerKey(*this, *PodReestrDBLEditTree, pod, row, AValue, [this, reestr](const Variant& AActual) {
            CheckReestrCategoryChange(reestr, AActual.IsEmptyOrNull() ? 0 : AActual.AsInteger());
        }))
        AValue = Variant::Null();
}

void TUrFizCardFrm::TimerShowedTimer()
{
    // Returning before the stop leaves the timer running, so the question is put again 50 ms later
    // until the card is visible.
    if (!isVisible())
        return;
    TimerShowed->stop();
    const services::TUrFizFieldsRec& pre = services::NewUrFizFields();
    // The identity window opens by itself just for a new card and when at least one of series,
    // number, date or issuer was given; a document type alone is not enough.
    if (Mode() != 3
        || (pre.PaspSer.IsEmptyOrNull() && pre.PaspNum.IsEmptyOrNull() && pre.PaspDat.IsEmptyOrNull()
            && pre.PaspOrg.IsEmptyOrNull()))
        return;
    // A copy is taken and captured by value, because the shared record may change while the window
    // is open.
    const services::TUrFizFieldsRec given = pre;
    forms::EditSubFormRows(*this, QStringLiteral("Pasp"), [this, given](ui::TOrmelCustomForm& AForm) {
        auto* add = ui::ChildOf<QPushButton>(AForm, QStringLiteral("AddBtn"));
        db::TDataSet* rows = DetailDataSet(QStringLiteral("Pasp"));
        if (!add || !rows)
            return;
        // The form's own add button makes the row, so its key and defaults come from the form. If
        // that did not leave a row in insert or edit state, nothing is written.
        add->click();
        if (rows->State() != db::dsInsert && rows->State() != db::dsEdit)
            return;
        const std::pair<const char*, const Variant*> fields[] = {{"SpPaspType_ID", &given.SpPaspType_ID},
            {"PaspSer", &given.PaspSer}, {"PaspNum", &given.PaspNum}, {"PaspDat", &given.PaspDat}, {"PaspOrg", &given.PaspOrg}};
        // Empty values are skipped, so what the form put into the new row stays where the search
        // gave nothing.
        for (const auto& [name, value] : fields)
            if (db::TField* f = rows->FindField(QString::fromLatin1(name)); f && !value->IsEmptyOrNull())
                f->SetValue(*value);
    });
}

TUrFizCardFrm::~TUrFizCardFrm()
{
    FOpenCardSlot.Release();
    // The field handlers capture this card, so the earlier ones are put back before it goes. Each
    // field was hooked once, which makes the order of restoring irrelevant; the fields themselves
    // must still exist here.
    for (THookedField& h : FHooked)
        h.Field->OnValidate = std::move(h.Old);
}

bool TUrFizCardFrm::Init(db::TDataSet* CDS, db::TDataSet* OutCDS, bool ReInit, int NewParentID, int NewMainID, int NewID,
    bool CanEditCard, bool ShowButtons, int AReestrMenuItem, int AReestr, int AMode)
{
    forms::TCardInit init;
    init.CDS = CDS;
    init.OutCDS = OutCDS;
    init.Reestr = AReestr;
    init.Mode = AMode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    init.NewID = NewID;
    init.NewParentID = NewParentID;
    init.NewMainID = NewMainID;
    return InitInHost(init);
}

QWidget* TUrFizCardFrm::PluginOperationMenu() const
{
    return OperationPopupMenu;
}

bool TUrFizCardFrm::InitInHost(const forms::TCardInit& AInit)
{
    forms::TCardInit init = AInit;
    OutCDS = AInit.OutCDS;
    NewParentID = AInit.NewParentID;
    NewMainID = AInit.NewMainID;
    const bool empty = !init.CDS || !init.CDS->Active() || init.CDS->IsEmpty();
    // A copy belongs to the register of its source, whatever register the caller's list shows. If
    // the source has none, the caller's number stays.
    if (init.Mode == 4 && !empty) {
        if (const db::TField* r = init.CDS->FindField(QStringLiteral("SpReestr_ID")); r && !r->IsNull())
            init.Reestr = r->AsInteger();
    } else if (init.Mode == 3 && (init.Reestr == 29 || init.Reestr == 106))
        init.Reestr = 16; // the mixed registers add legal entities
    // a change of a registered organisation is made on a document, or knowingly without one
    TekEditDocID = 0;
    if (init.Mode == 2 && !empty) {
        const int own = IntOf(init.CDS, "SpReestr_ID"), state = IntOf(init.CDS, "SpState_ID");
        // Registers 16, 17 and 18 are changed without a document. For another register the
        // question comes up in states 2, 3 and 21, unless its NotNeedChangeDocsID is "Y". A record
        // of register 11 in state 2 is asked about, the same record in state 1 is not. A record
        // without a register is judged by the caller's.
        if (own != 16 && own != 17 && own != 18 && (state == 2 || state == 3 || state == 21)
            && services::GetSQLStr(QStringLiteral("select coalesce(NotNeedChangeDocsID, 'N') from SpReestr where ID = :R"),
                   {{QStringLiteral("R"), Variant(int32_t(own != 0 ? own : init.Reestr))}})
                != QLatin1String("Y")) {
            // the card has no documents of its own yet: the subject's documents are chosen from a copy of their
            // list, a document added there saved at once
            auto docs = std::make_unique<TOrmelClientDataSet>();
            services::TChooseDocument args;
            args.Owner = init.CDS;
            args.Docs = docs.get();
            args.Reestr = own != 0 ? own : init.Reestr;
            args.TypeField = QStringLiteral("DocType");
            args.DateField = QStringLiteral("DDoc");
            args.NumberField = QStringLiteral("NDoc");
            args.IDField = QStringLiteral("Docs_ID");
            args.AutoSave = true;
            // The temporary list is freed on both ways out, and an exception goes on to the caller
            // after that.
            try {
                TekEditDocID = services::ChooseDocument(args);
            } catch (...) {
                services::FreeCDS(docs);
                throw;
            }
            services::FreeCDS(docs);
            // No document was chosen: just the first button goes on, with TekEditDocID left at 0.
            // Any other answer, closing the question included, returns false before InitCard is
            // reached.
            if (TekEditDocID == 0
                && services::AskButtons(QStringLiteral("Необходимо указать (выбрать) документ на изменение!"), ui::miWarning,
                       {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
                    != 1)
                return false;
        }
    }
    // Walks up the parents to see whether the card sits inside the object-tree card, known by its
    // class or its object name. SaveBtnClick relies on the result to choose between switching to
    // view and closing.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (p->inherits("ormel::client::objects::TCardFrm") || p->objectName() == QLatin1String("CardFrm")) {
            CardFrm = p;
            break;
        }
    // Cleared for the record about to be shown; an identifier left from the previous one would
    // make Save link the wrong subject.
    ZEREV_ID.clear();
    return InitCard(init);
}

bool TUrFizCardFrm::ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row)
{
    // The row must already stand on the wanted record. A closed dataset or another ID is refused
    // instead of being searched.
    if (!Row || !Row->Active() || IntOf(Row, "ID") != ObjID)
        return false;
    return Init(Row, nullptr, false, 0, 0, 0, true, true, ReestrMenuID, Reestr, Mode);
}

QString TUrFizCardFrm::CardCaption() const
{
    const int mode = Mode();
    QString kind = UrFizKindText(const_cast<TUrFizCardFrm*>(this)->OrmelProperties().Reestr());
    // The warning is added to the kind's text, ahead of the choice by mode, so it appears in the
    // editing, adding and viewing captions alike.
    if (CDS && CDS->Active() && !CDS->IsEmpty() && TextOf(CDS, "InKazna") == QLatin1String("Y"))
        kind += QStringLiteral(". ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ");
    if (mode == 2)
        return QStringLiteral("Изменение атрибутов ") + kind;
    if (mode == 3 || mode == 4)
        return QStringLiteral("Добавление ") + kind;
    return QStringLiteral("Карточка ") + kind;
}

void TUrFizCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    // The key must already be in the record, because Main_ID falls back to it: with ID 50 and no
    // main subject given, Main_ID becomes 50 and the subject heads its own tree. A parent of 0 is
    // stored as null.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Fields the dataset does not have are passed over, so the same defaults serve datasets of
    // different width.
    auto set = [ds](const char* AField, const Variant& AValue) {
        if (db::TField* f = ds->FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue);
    };
    const int reestr = OrmelProperties().Reestr();
    set("Main_ID", Variant(int32_t(NewMainID != 0 ? NewMainID : id)));
    set("Parent_ID", NewParentID != 0 ? Variant(int32_t(NewParentID)) : Variant::Null());
    set("SpBase_ID", Variant(int32_t(services::GetCurrentUserBaseID())));
    // A register outside the subjects' own leaves SpReestr_ID as it was.
    if (OwnKind(reestr))
        set("SpReestr_ID", Variant(int32_t(reestr)));
    // a user who may not edit a new record but may edit a record of state 4 makes it in state 4
    int state = 1;
    // Asks for the editing right on a record of this register in the given state, with the message
    // switched off, as this is a probe and not an action of the user.
    auto may = [reestr](int AState) {
        services::TRightQuestion q;
        q.SpReestr_ID = reestr;
        q.AdmSpMainOper_ID = 2;
        q.SpState_ID = AState;
        services::TRightAsk ask;
        ask.ShowMessage = false;
        return services::AdmUserCan(q, ask);
    };
    if (!may(1) && may(4))
        state = 4;
    set("SpState_ID", Variant(int32_t(state)));
    set("SpPaspType_ID", Variant(int32_t(2)));
    set("UNP_Ar", Variant(QStringLiteral("Y")));
    // Just register 11 takes its kind of ownership from the constant. A missing or non-numeric
    // value turns into 0 and leaves the field alone.
    if (reestr == 11)
        if (const int vidSob
            = services::ReadConstValue(QStringLiteral("SpVidSob_ID_ForKazna_And_Bal"), QStringLiteral("0")).toInt();
            vidSob != 0)
            set("SpVidSob_ID", Variant(int32_t(vidSob)));
    if (Yes("UrFizSetBegDatToCurDate"))
        set("BegDat", Variant(TDateTime::Today()));
    if (Mode() == 3) {
        // the names the subject search left for the subject to be added
        services::TUrFizFieldsRec& pre = services::NewUrFizFields();
        // One of the four values is enough to take them over together; the name fields are then
        // read back from the record to build the short and full names.
        if (!pre.SurName.IsEmptyOrNull() || !pre.FirstName.IsEmptyOrNull() || !pre.Patronymic.IsEmptyOrNull()
            || !pre.DatR.IsEmptyOrNull()) {
            set("SurName", pre.SurName);
            set("FirstName", pre.FirstName);
            set("Patronymic", pre.Patronymic);
            set("DatR", pre.DatR);
            services::FillUrFizNames(TextOf(ds, "SurName"), TextOf(ds, "FirstName"), TextOf(ds, "Patronymic"), ds, reestr);
        }
    }
}

void TUrFizCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    const Variant oldState = AOld.value(QStringLiteral("SpState_ID"));
    const Variant oldEnd = AOld.value(QStringLiteral("EndDat"));
    // The source's state and end date come from AOld, since the record itself is already the copy.
    OldCDSState = oldState.IsEmptyOrNull() ? 0 : oldState.AsInteger();
    // The end date is cut to a whole day and one is added: a source archived at 45000.6 gives a
    // copy that begins on 45001. For a source in another state, or without an end date, the field
    // is cleared and, when the constant says so, set to today.
    db::TField* beg = ds->FindField(QStringLiteral("BegDat"));
    // an archived subject goes on the day after it left
    if (beg && OldCDSState == 3 && !oldEnd.IsEmptyOrNull() && !IsEmptyDate(oldEnd.AsDateTime()))
        beg->SetValue(Variant(TDateTime(std::floor(oldEnd.AsDateTime().Value()) + 1)));
    else if (beg) {
        beg->Clear();
        if (Yes("UrFizSetBegDatToCurDate"))
            beg->SetValue(Variant(TDateTime::Today()));
    }
    // NKar is not in the NotCopied list, so the source's card number is removed here, and just
    // under this constant.
    if (Yes("CopyNReestrToNKar"))
        if (db::TField* nkar = ds->FindField(QStringLiteral("NKar")))
            nkar->Clear();
}

void TUrFizCardFrm::Hook(const char* AField, ui::TOrmelDataEditor* AEditor, std::function<void(db::TField&)> AValidate)
{
    db::TField* f = CDS->FindField(QString::fromLatin1(AField));
    if (!f)
        return;
    // The earlier handler is stored before it is replaced: one copy here for the destructor and
    // another in the lambda, which runs it ahead of the card's own rule. A rule refuses the new
    // value by raising out of the handler.
    FHooked.push_back({f, f->OnValidate});
    f->OnValidate = [this, AEditor, AValidate = std::move(AValidate), old = f->OnValidate](db::TField& AChanged) {
        if (old)
            old(AChanged);
        // the rules judge what the user gives the editor, never the card's own writes
        if (AEditor->Modified() && IsEvent())
            AValidate(AChanged);
    };
}

void TUrFizCardFrm::AfterInit()
{
    // The guard makes the hooks one per card. AfterInit may run again for another record, and
    // hooking twice would run each rule twice and ask its questions twice.
    if (CDS && FHooked.empty()) {
        Hook("INN", INNDBEdit, [this](db::TField& f) { INNDBEditPropertiesValidate(f); });
        Hook("SpState_ID", StateDBLEdit, [this](db::TField& f) { StateDBLEditPropertiesValidate(f); });
        Hook("SpReestr_ID", ReestrDBLEdit, [this](db::TField& f) { ReestrDBLEditPropertiesValidate(f); });
        Hook("SurName", SurNameDBEdit, [this](db::TField& f) { FIOPropertiesValidate(f); });
        Hook("FirstName", FirstNameDBEdit, [this](db::TField& f) { FIOPropertiesValidate(f); });
        Hook("Patronymic", PatronymicDBEdit, [this](db::TField& f) { FIOPropertiesValidate(f); });
        // For these four the field name is also the code's work name, so one handler serves them
        // and is told which code it has.
        const std::pair<ui::TOrmelDataEditor*, const char*> codes[]
            = {{OGRNDBEdit, "OGRN"}, {KPPDBEdit, "KPP"}, {OKTMODBEdit, "OKTMO"}, {OKVEDDBEdit, "OKVED"}};
        for (const auto& [editor, field] : codes) {
            const QString work = QString::fromLatin1(field);
            Hook(field, editor, [this, work](db::TField& f) { CodeEditValidate(work, f); });
        }
        // the record's checks before a post are the data module's rules of the subjects' dataset, asked once
        for (QWidget* e :
            {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(ReestrDBLEdit), static_cast<QWidget*>(NameDBEdit)})
            for (QWidget* w : e->findChildren<QWidget*>())
                w->installEventFilter(this);
    }
    // The values the validators compare with. They must be taken again for each record, or the
    // first change on the new one would be judged against the old record's state, register or
    // name.
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    FNameAtEnter = TextOf(CDS, "Name");
    // A new card needs its codes dataset even when the window is used again, because the code
    // editors write into it.
    if (FirstInit() || Mode() == 3)
        OpenCodes();
    // the address the subject search took from the premises card it was started on
    if (Mode() == 3) {
        // The preset address counts when it has a non-zero street or some other text that is not
        // blank. It is added just when the card has no address rows, so starting the card again
        // does not add it twice.
        const services::TAdrRec& pre = services::NewUrFizFields().Adr;
        const bool street = !pre.Street.IsEmptyOrNull() && pre.Street.AsInteger() != 0;
        const bool other = !pre.AdrOther.IsEmptyOrNull() && !pre.AdrOther.AsString().trimmed().isEmpty();
        db::TDataSet* rows = DetailDataSet(QStringLiteral("Adr"));
        if ((street || other) && (!rows || !rows->Active() || rows->IsEmpty()))
            AddAdrFromRec(pre);
    }
    // Stores the category, counter and template that go with the record as loaded; later changes
    // of register, sub-register or base are compared with them.
    InitReestrNumberInfo();
    // the attributes of an organisation are not a person's
    const int reestr = OrmelProperties().Reestr();
    // ApplyReestrLayout does not touch this panel, so it is set here and once more in
    // ReestrDBLEditExit; the two conditions have to stay alike.
    AttrPanel->setVisible(reestr != 17 && reestr != 18);
    ApplyReestrLayout();
    RefreshCodeEdits();
    LDolgLabel->setText(TextOf(CDS, "LDolg"));
    if (auto* form = qobject_cast<QFormLayout*>(BottomPanel->layout()))
        form->setRowVisible(LDolgLabel, !LDolgLabel->text().isEmpty());
    // The list depends on the record and on the user's rights, so it is filled again for the
    // record just loaded.
    FillReestrList();
}

void TUrFizCardFrm::AfterReInitCanCard(bool AFullReInit)
{
    if (!CDS)
        return;
    const int mode = Mode();
    const bool edit = IsEditMode();
    forms::ICardRights& rights = forms::CardRights();
    // Three levels of right: the main one opens the classifications and their books, the main one
    // or Main2 opens the e-mail, the note and the officers, and Pasp opens the personal data. A
    // user with Main2 alone can correct the e-mail but not the classification. Outside the editing
    // modes the three are false.
    const bool main = edit && rights.TableRight(*this, QStringLiteral("Main"), mode);
    const bool contacts = main || (edit && rights.TableRight(*this, QStringLiteral("Main2"), mode));
    const bool pasp = edit && rights.TableRight(*this, QStringLiteral("Pasp"), mode);
    // head, post and accountant are kept in the contacts window when the constant says so
    const bool dirInContacts = Yes("DirAndBuhInContacts");
    for (ui::TOrmelDataEditor* e : {DirDBEdit, DirPostDBEdit, BuhDBEdit})
        e->SetReadOnly(!contacts || dirInContacts);
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(EMailDBEdit), static_cast<ui::TOrmelDataEditor*>(PrimDBMemo)})
        e->SetReadOnly(!contacts);
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(DatRDBEdit), DeathDatDBEdit, PlaceRDBEdit,
             static_cast<ui::TOrmelDataEditor*>(PolDBLEdit)})
        e->SetReadOnly(!pasp);
    PodReestrDBLEditTree->SetReadOnly(!(edit && rights.TableRight(*this, QStringLiteral("PodReestr"), mode)));
    // the classifications' trees and their books follow the main right, as their lists do
    for (ui::TOrmelDBTreeListLookupCombo* t : {OrgFDBLEditTree, VidDDBLEditTree, VidSobDBLEditTree}) {
        // The trees take both their read-only state and their look from this step, as the list
        // editor beside them is the one the palette is copied from.
        t->ReadOnly = !main;
        t->Line()->setPalette(OrgFDBLEdit->palette());
    }
    for (QPushButton* b : {actOrgFSpr, actVidDSpr, actVidSobSpr})
        b->setEnabled(main);
    if (AFullReInit)
        ApplyReestrLayout();
    // Comes last, since the code editors depend on the mode, the right and the presence of the
    // codes dataset, which may have changed since the previous call.
    RefreshCodeEdits();
    Q_UNUSED(mode);
}

void TUrFizCardFrm::ApplyReestrLayout(int AReestr)
{
    // A non-zero argument shows the layout of a register just picked, while OrmelProperties still
    // holds the old one; 0 stands for the card's current register.
    const int reestr = AReestr != 0 ? AReestr : OrmelProperties().Reestr();
    bool hasOGRNIP = false;
    // If the code book cannot be asked, the layout goes on as though the OGRNIP kind did not
    // exist.
    try {
        hasOGRNIP = CodeKindID(QStringLiteral("OGRNIP")) != 0;
    } catch (const std::exception&) {
    }
    const TUrFizKindLayout l = UrFizKindLayout(reestr, hasOGRNIP, HideSpFizNameFields);
    OrgPanel->setVisible(l.OrgPanel);
    bool person = false;
    // The panel appears when the layout wants it and the user may at least view the identity data,
    // which is why the right is asked in mode 1 and not in the card's mode.
    if (l.PersonPanelByRight)
        person = forms::CardRights().TableRight(*this, QStringLiteral("Pasp"), 1);
    PersonPanel->setVisible(person);
    if (person) {
        const bool placeR
            = services::ReadConstValue(QStringLiteral("ShowPlaceR"), QStringLiteral("Y"), true) != QLatin1String("N");
        PlaceRDBEdit->setVisible(placeR);
        if (PlaceRLabel)
            PlaceRLabel->setVisible(placeR);
    }
    FIOPanel->setVisible(l.FIOPanel);
    NamePanel->setVisible(l.NamePanel);
    OrgFToNameBtn->setVisible(l.OrgPanel);
    // The caption labels may be null, so they are tested before use.
    if (NameLabel)
        NameLabel->setText(l.NameCaption);
    if (FullNameLabel)
        FullNameLabel->setText(l.FullNameCaption);
    OGRNDBEdit->setVisible(l.OGRNVisible);
    if (OGRNLabel) {
        OGRNLabel->setVisible(l.OGRNVisible);
        OGRNLabel->setText(l.OGRNCaption);
    }
    // The limit is put on the inner line edit; an editor with another kind of inner widget is left
    // without one.
    if (auto* line = qobject_cast<QLineEdit*>(OGRNDBEdit->InnerWidget()))
        line->setMaxLength(l.OGRNMaxLength);
    // an organisation's taxpayer number has 10 digits, a person's 12
    if (auto* line = qobject_cast<QLineEdit*>(INNDBEdit->InnerWidget()))
        line->setMaxLength(l.INNLength);
    for (ui::TOrmelDataEditor* e : {KPPDBEdit, OKTMODBEdit, OKVEDDBEdit})
        if (auto* line = qobject_cast<QLineEdit*>(e->InnerWidget()))
            line->setMaxLength(12);
}

int TUrFizCardFrm::CodeKindID(const QString& AWorkName)
{
    // A result of 0 means that the code book has no such kind; the callers treat it as a code that
    // cannot be edited.
    return services::SprIDByWorkName(QStringLiteral("SpCode"), AWorkName);
}

db::TDataSet* TUrFizCardFrm::CodeCDS()
{
    // Null until OpenCodes has created the rows, so callers test it before use.
    return DetailDataSet(QStringLiteral("Code"));
}

void TUrFizCardFrm::OpenCodes()
{
    if (!CDS || !services::HasServices())
        return;
    // The dataset is created once and then read again for each record. If it cannot be created the
    // card still opens, and RefreshCodeEdits finds no dataset.
    db::TDataSet* codes = CodeCDS();
    if (!codes) {
        try {
            codes = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("CodeCDS_")),
                QStringLiteral("Code"), this, true, false, true, 0, false);
        } catch (const std::exception&) {
            return; // no codes: the code editors stay read-only
        }
    }
    // The codes are read by the subject's own ID, so the record must already have its key, a new
    // one included.
    const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
    services::OpenDataSetWithParam(codes, key, QStringLiteral("Key_ID"), true);
}

// Counts the rows of the given kinds whose period contains the date, skipping rows without a kind.
// Two such rows, one of kind OGRN and one of kind OGRNIP, give 2, which Save refuses. The cursor
// is moved and not put back.
int TUrFizCardFrm::CodeRowsInForce(db::TDataSet& ACodes, const QList<int>& AKinds, double ADate)
{
    int n = 0;
    if (!ACodes.Active())
        return 0;
    for (ACodes.First(); !ACodes.Eof(); ACodes.Next()) {
        const db::TField* kind = ACodes.FindField(QStringLiteral("SpCode_ID"));
        if (!kind || kind->IsNull() || !AKinds.contains(kind->AsInteger()))
            continue;
        if (DateInPeriod(Variant(TDateTime(ADate)), ACodes.FieldByName(QStringLiteral("BegDat")).Value(),
                ACodes.FieldByName(QStringLiteral("EndDat")).Value()))
            ++n;
    }
    return n;
}

void TUrFizCardFrm::RefreshCodeEdits()
{
    if (!CDS)
        return;
    const int mode = Mode();
    const bool edit = mode != 1 && mode != 7;
    const bool codeRight = edit && forms::CardRights().TableRight(*this, QStringLiteral("Main"), mode);
    const bool reestr18 = OrmelProperties().Reestr() == 18;
    const std::pair<ui::TOrmelDataEditor*, const char*> codes[]
        = {{OGRNDBEdit, "OGRN"}, {KPPDBEdit, "KPP"}, {OKTMODBEdit, "OKTMO"}, {OKVEDDBEdit, "OKVED"}};
    for (const auto& [editor, work] : codes) {
        QString w = QString::fromLatin1(work);
        // For register 18 the OGRN editor stands for the OGRNIP kind when the book has it;
        // otherwise it stays with the ordinary kind.
        if (w == QLatin1String("OGRN") && reestr18 && CodeKindID(QStringLiteral("OGRNIP")) != 0)
            w = QStringLiteral("OGRNIP");
        const bool kind = CodeKindID(w) != 0;
        // An editor opens when four things hold together: an editing mode, a kind known to the
        // book, the main right and an existing codes dataset. CodeEditValidate needs the kind and
        // the dataset and raises without them.
        editor->SetReadOnly(!edit || !kind || !codeRight || !CodeCDS());
    }
}

void TUrFizCardFrm::CodeEditValidate(const QString& AWorkName, db::TField& AField)
{
    db::TDataSet* codes = CodeCDS();
    if (!codes)
        throw EOrmelError(QStringLiteral("Для отмены нажмите ESC!"));
    QString work = AWorkName;
    // The same choice of kind as in RefreshCodeEdits, but made by the record's own register field.
    if (work == QLatin1String("OGRN") && IntOf(CDS, "SpReestr_ID") == 18 && CodeKindID(QStringLiteral("OGRNIP")) != 0)
        work = QStringLiteral("OGRNIP");
    const int kind = CodeKindID(work);
    if (kind == 0)
        throw EOrmelError(QStringLiteral("Для отмены нажмите ESC!"));
    const QString value = AField.AsString().trimmed();
    // the row of the kind in force today
    const double today = TDateTime::Today().Value();
    // The loop stops with the cursor on the row found, and the Delete and Edit below work on that
    // current row; nothing may move the cursor in between.
    bool found = false;
    for (codes->First(); !codes->Eof(); codes->Next())
        if (IntOf(codes, "SpCode_ID") == kind
            && DateInPeriod(Variant(TDateTime(today)), codes->FieldByName(QStringLiteral("BegDat")).Value(),
                codes->FieldByName(QStringLiteral("EndDat")).Value())) {
            found = true;
            break;
        }
    if (value.isEmpty()) {
        // Emptying an editor that has no row in force changes nothing. With a row, the deletion is
        // confirmed first, and any answer but the first aborts, so the code row survives.
        if (!found)
            return;
        const QString name = services::SprValue(QStringLiteral("SpCode"), kind, QStringLiteral("Name")).AsString();
        if (services::AskButtons(
                QStringLiteral("Вы хотите удалить текущее значение классификационного кода ") + name + QStringLiteral("?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            throw EAbort();
        codes->Delete();
        return;
    }
    if (found) {
        // A row in force is corrected in place: its period stays, and no second row of the kind
        // appears that could overlap it.
        codes->Edit();
    } else {
        const int id = forms::CardHooks().NewKey ? forms::CardHooks().NewKey(QStringLiteral("Code")) : 0;
        // The key is obtained before the append, so a missing hook or a refused key leaves no
        // half-made row.
        if (id <= 0)
            throw EAbort();
        codes->Append();
        codes->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(id)));
        codes->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
        codes->FieldByName(QStringLiteral("SpCode_ID")).SetValue(Variant(int32_t(kind)));
    }
    codes->FieldByName(QStringLiteral("Val")).SetValue(Variant(value));
    // Posted at once, so that the checks in Save find the new value among the rows.
    codes->Post();
}

void TUrFizCardFrm::INNDBEditPropertiesValidate(db::TField& AField)
{
    // the editor marks what is wrong and keeps the value
    TEditorMarks marks(*INNDBEdit);
    // The new value is passed separately, as the field being validated is the one to judge. The
    // result is not used here; Save and the register's validator call the same check without marks
    // and obey its answer.
    services::CheckUrFizINN(IntOf(CDS, "ID"), IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpBase_ID"), &marks, true, AField.Value());
}

void TUrFizCardFrm::FIOPropertiesValidate(db::TField& AField)
{
    // The name part being changed is read from the validated field and the other two from the
    // record. When the first name is typed, FirstName comes from AField, SurName and Patronymic
    // from CDS, and the combined names are built from the three.
    auto text = [&](const char* AName) {
        return AField.FieldName().compare(QLatin1String(AName), Qt::CaseInsensitive) == 0 ? AField.AsString()
                                                                                          : TextOf(CDS, AName);
    };
    services::FillUrFizNames(text("SurName"), text("FirstName"), text("Patronymic"), CDS, IntOf(CDS, "SpReestr_ID"));
}

void TUrFizCardFrm::NameDBEditExit()
{
    if (!IsEditMode() || !CDS || !CDS->Active())
        return;
    const QString name = TextOf(CDS, "Name");
    // The full name is filled from the short one just when the short one has changed since the
    // editor was entered and the full one is still blank, so a full name typed by hand is not
    // overwritten.
    if (name != FNameAtEnter && !name.trimmed().isEmpty() && TextOf(CDS, "FullName").trimmed().isEmpty()) {
        EnsureEdit(CDS);
        CDS->FieldByName(QStringLiteral("FullName")).SetAsString(name);
    }
    // The name becomes the new starting point, so leaving the editor again without a change does
    // nothing.
    FNameAtEnter = name;
}

void TUrFizCardFrm::StateDBLEditPropertiesValidate(db::TField& AField)
{
    const int state = AField.IsNull() ? 0 : AField.AsInteger();
    const int old = FStateAtEdit;
    // Going back to the state the card was opened or last saved with needs neither a right nor a
    // question.
    if (state == old)
        return;
    if (!services::CheckStateChangeRight(CDS, OrmelProperties().Reestr(), state, true))
        throw EAbort();
    // State 3 is the archive, and the subject has to pass a check of its own before it goes there.
    if (state == 3 && !services::CheckUrFizCanArchive(CDS))
        throw EAbort();
    // Leaving the archive with an end date, a reason or an outgoing document still in the record
    // brings up a question. Going from 3 to 1 with EndDat filled asks, going from 3 to 4 does not.
    // The first answer clears the three fields, the second keeps them, and the third aborts the
    // change.
    if (old == 3 && state != 4
        && (!CDS->FieldByName(QStringLiteral("EndDat")).IsNull() || IntOf(CDS, "SpArhReason_ID") != 0
            || IntOf(CDS, "DocsOut_ID") != 0)) {
        const int answer = services::AskButtons(QStringLiteral("Очистить информацию о сдаче объекта в архив?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
        if (answer == 1) {
            for (const char* f : {"EndDat", "SpArhReason_ID", "DocsOut_ID"})
                if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                    x->Clear();
        } else if (answer != 2) {
            services::ShowInfo(QStringLiteral("Для отмены смены состояния нажмите ESC"));
            throw EAbort();
        }
    }
    // Just a mark is left here; the controls are recalculated in StateDBLEditExit after the editor
    // has been left.
    FStateMarked = true;
}

void TUrFizCardFrm::StateDBLEditExit()
{
    // The mark is dropped before the controls are rebuilt, so that a focus event raised by the
    // rebuilding does not lead back here.
    FStateMarked = false;
    services::THourGlass hg;
    ReInitCanCard(true);
}

void TUrFizCardFrm::ReestrDBLEditPropertiesValidate(db::TField& AField)
{
    const int reestr = AField.IsNull() ? 0 : AField.AsInteger();
    if (reestr == FReestrAtEdit)
        return;
    if (!services::CheckDogTypeRight(CDS, reestr, true))
        throw EAbort();
    // a sub-register belongs to its register: while the subject has a period of one the register stays
    const db::TDataSet* pod = DetailDataSet(QStringLiteral("PodReestr"));
    // When the sub-register rows are open they decide, unsaved changes included. When they are
    // not, the record's own field is looked at and then the stored periods are counted, so an
    // ended period also holds the register in place.
    const bool hasPod = pod && pod->Active() ? !pod->IsEmpty()
                                             : IntOf(CDS, "SpPodReestr_ID") != 0
            || services::GetSQLInt(QStringLiteral("select count(*) from PodReestr where Key_ID = :K"),
                   {{QStringLiteral("K"), Variant(int32_t(IntOf(CDS, "ID")))}})
                > 0;
    if (hasPod) {
        services::ShowWarning(
            QStringLiteral("Нельзя сменить реестр, так как указан подреестр данного типа!\r\nДля отмены нажмите ESC!"));
        throw EAbort();
    }
    // The INN is checked against the register being chosen, as its rules may differ from those of
    // the present one. No editor is given for marking, so the answer alone decides.
    if (!services::CheckUrFizINN(IntOf(CDS, "ID"), reestr, IntOf(CDS, "SpBase_ID"), nullptr, !Yes("DisableDuplicationINN"),
            CDS->FieldByName(QStringLiteral("INN")).Value()))
        throw EAbort();
    // Asked after the refusals above, so that the question about a new number is not put for a
    // change that will not take place.
    CheckReestrCategoryChange(reestr, IntOf(CDS, "SpPodReestr_ID"));
    FReestrMarked = true;
    // The register is passed explicitly because OrmelProperties gets it later, in
    // ReestrDBLEditExit.
    ApplyReestrLayout(reestr);
}

void TUrFizCardFrm::ReestrDBLEditExit()
{
    FReestrMarked = false;
    services::THourGlass hg;
    // The properties are set before the caption and the controls are rebuilt, since both read the
    // register from there.
    OrmelProperties().SetReestr(IntOf(CDS, "SpReestr_ID"));
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    setWindowTitle(CardCaption());
    ReInitCanCard(true);
    AttrPanel->setVisible(FReestrAtEdit != 17 && FReestrAtEdit != 18);
}

QString TUrFizCardFrm::SubjectReestrFilter() const
{
    // a subject moves only between the subjects' registers the user may view and edit in
    QStringList terms;
    // Builds a filter such as "ID=16 or ID=17" from the registers that exist in the book, are not
    // marked as deleted and are open to the user. A closed book or no permitted register gives
    // "ID=0", so the filter is not left empty and does not let the whole list through.
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    if (!book.Active())
        return QStringLiteral("ID=0");
    for (int r : {11, 16, 17, 18, 26, 27}) {
        const Variant id = book.Lookup(QStringLiteral("ID"), Variant(int32_t(r)), QStringLiteral("ID"));
        if (id.IsEmptyOrNull()
            || book.Lookup(QStringLiteral("ID"), Variant(int32_t(r)), QStringLiteral("IsDel")).AsString() == QLatin1String("Y")
            || !services::CheckDogTypeRight(CDS, r, false))
            continue;
        terms << QStringLiteral("ID=%1").arg(r);
    }
    return terms.isEmpty() ? QStringLiteral("ID=0") : terms.join(QStringLiteral(" or "));
}

void TUrFizCardFrm::FillReestrList()
{
    if (!services::HasServices() || !CDS || !CDS->Active())
        return;
    // The card keeps its own copy of the list. The filter set on it would otherwise narrow the
    // shared register book for the other windows.
    if (!FReestrList)
        FReestrList = std::make_unique<db::TMemDataSet>();
    services::FillCardReestrList(CDS, *FReestrList);
    // Filtering is off while the expression changes and comes on again with the complete one.
    FReestrList->SetFiltered(false);
    FReestrList->SetFilter(SubjectReestrFilter());
    FReestrList->SetFiltered(true);
    ReestrDBLEdit->SetListSource(FReestrList.get(), QStringLiteral("ID"), QStringLiteral("Name"));
}

namespace {

// Indexed by the classification's number, in the order of the constructor's array of editors.
struct TClassBook {
    const char* Book;
    const char* Table;
    const char* Caption;
};
constexpr TClassBook kClassBooks[] = {
    {"SpOrgFCDS", "SpOrgF", "Классификатор организационно-правовых форм (ОКОПФ)"},
    {"SpVidDCDS", "SpVidD", "Классификатор видов деятельности (ОКВЭД)"},
    {"SpVidSobCDS", "SpVidSob", "Справочник видов собственности"},
};

} // namespace

bool TUrFizCardFrm::ClassWithTree(int AKind) const
{
    static const char* const kConsts[] = {"SpOrgFWithTree", "SpVidDWithTree", "SpVidSobWithTree"};
    // Without services the answer is false, and the card falls back on the plain list.
    return services::HasServices() && services::SystemConsts().Flag(QString::fromLatin1(kConsts[AKind]));
}

bool TUrFizCardFrm::ShowClassSpr(int AKind)
{
    const TClassBook& b = kClassBooks[AKind];
    const QString table = QString::fromLatin1(b.Table), caption = QString::fromUtf8(b.Caption);
    db::TDataSet* book = &services::RefBookDataSet(QString::fromLatin1(b.Book));
    ui::TOrmelDBLookupComboBox* lists[] = {OrgFDBLEdit, VidDDBLEdit, VidSobDBLEdit};
    ui::TOrmelDBTreeListLookupCombo* trees[] = {OrgFDBLEditTree, VidDDBLEditTree, VidSobDBLEditTree};
    // isVisibleTo asks whether the editor would show inside the card, so the answer does not
    // depend on the card itself being on the screen.
    const bool tree = trees[AKind]->isVisibleTo(this);
    // the choice reaches the record only while the card may change the classification
    const bool write = IsEditMode() && (tree ? !trees[AKind]->ReadOnly : !lists[AKind]->ReadOnly());
    // At most one target is set. In a viewing card both are null, and the book opens without an
    // editor to write to.
    ui::TOrmelDBLookupComboBox* list = write && !tree ? lists[AKind] : nullptr;
    ui::TOrmelDBTreeListLookupCombo* into = write && tree ? trees[AKind] : nullptr;
    // The shared choice is cleared first, so a choice left by another window is not taken for this
    // one.
    services::SprChoice().Choose = false;
    // The books differ in shape: the first shows an extra Litera column, the second works with a
    // further dataset of values, and the third is a plain list. Each has a tree variant and a list
    // variant.
    switch (AKind) {
    case 0: {
        const services::TSprColumn3 litera {
            QStringLiteral("Litera"), QStringLiteral("S"), QStringLiteral("Литера"), QStringLiteral("Литера")};
        return tree ? services::ShowSprC3Tree(book, table, caption, litera, true, this, into)
                    : services::ShowSprC3(book, table, caption, litera, true, this, list);
    }
    case 1: {
        db::TDataSet* values = &services::RefBookDataSet(QStringLiteral("_SpVidDKCDS"));
        return tree ? services::ShowSprKTree(book, values, table, caption, true, this, into)
                    : services::ShowSprK(book, values, table, caption, true, this, list);
    }
    default:
        return tree ? services::ShowSprTree(book, table, caption, true, this, into)
                    : services::ShowSpr(book, table, caption, true, this, list);
    }
}

void TUrFizCardFrm::ClassTreeDropDown(int AKind)
{
    TClassTree& t = FClassTrees[AKind];
    // Opening twice without closing would store the narrowed filter as the original one, and the
    // book would stay narrowed for its other users.
    if (t.Narrowed)
        return;
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(kClassBooks[AKind].Book));
    // The filter and its switch are kept apart, as a book can hold a filter that is turned off.
    t.Filter = book.Filter();
    t.Filtered = book.Filtered();
    t.Narrowed = true;
    const auto& narrow = services::LookupListHooks().FilterListForReestr;
    if (!narrow)
        return;
    try {
        // An existing filter is handed on just when it was switched on, so a dormant one does not
        // start to hide rows.
        narrow(&book, OrmelProperties().Reestr(), t.Filtered ? t.Filter : QString());
        // the row the record holds stays in the list
        ui::TOrmelDBTreeListLookupCombo* trees[] = {OrgFDBLEditTree, VidDDBLEditTree, VidSobDBLEditTree};
        const db::TField* f = trees[AKind]->Field();
        // With the filter A=1 and a record holding ID 7, the book is shown under "(A=1) or
        // (ID=7)". The brackets keep an "or" inside the first part from mixing with the second.
        if (f && !f->IsNull() && book.Filtered() && !book.Filter().trimmed().isEmpty())
            book.SetFilter(QStringLiteral("(") + book.Filter() + QStringLiteral(") or (ID=") + QString::number(f->AsInteger())
                + QLatin1Char(')'));
    } catch (const std::exception&) {
        // a list not narrowed is still a list to choose from
    }
}

void TUrFizCardFrm::ClassTreeCloseUp(int AKind)
{
    TClassTree& t = FClassTrees[AKind];
    // Both the hiding of the tree and the leaving of the editor come here; the second call finds
    // nothing to restore.
    if (!t.Narrowed)
        return;
    t.Narrowed = false;
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(kClassBooks[AKind].Book));
    try {
        book.SetFilter(t.Filter);
        book.SetFiltered(t.Filtered);
    } catch (const std::exception&) {
        // If the old filter cannot be put back, the whole book is shown, so the narrowing does not
        // stay on.
        book.SetFiltered(false);
    }
}

void TUrFizCardFrm::ClassTreeExit(int AKind)
{
    ui::TOrmelDBTreeListLookupCombo* trees[] = {OrgFDBLEditTree, VidDDBLEditTree, VidSobDBLEditTree};
    db::TField* f = trees[AKind]->Field();
    // The filter is restored before the lookup below, which has to find the chosen row even if the
    // narrowed list would hide it.
    ClassTreeCloseUp(AKind);
    if (!f || f->IsNull() || !CDS || (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert))
        return;
    // a row that may not be chosen gives the value back
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(kClassBooks[AKind].Book));
    if (!book.FindField(QStringLiteral("ChoiceDenied")))
        return;
    const Variant denied = book.Lookup(QStringLiteral("ID"), f->Value(), QStringLiteral("ChoiceDenied"));
    // A row marked "Y" in ChoiceDenied is replaced by the value the editor had on entry, kept by
    // the FocusIn branch of eventFilter.
    if (!denied.IsEmptyOrNull() && denied.AsString().trimmed().toUpper() == QLatin1String("Y"))
        f->SetValue(FClassTrees[AKind].AtEnter);
}

bool TUrFizCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    ui::TOrmelDBTreeListLookupCombo* trees[] = {OrgFDBLEditTree, VidDDBLEditTree, VidSobDBLEditTree};
    for (int k = 0; k < 3; ++k) {
        ui::TOrmelDBTreeListLookupCombo* t = trees[k];
        if (!t)
            continue;
        // The filter goes back as soon as the tree hides, however it was closed. The event is not
        // consumed.
        if (AObject == t->InnerTreeList() && AEvent->type() == QEvent::Hide) {
            ClassTreeCloseUp(k);
            continue;
        }
        if (AObject != t->Line())
            continue;
        switch (AEvent->type()) {
        // The value on entry is kept so that ClassTreeExit can return to it.
        case QEvent::FocusIn: FClassTrees[k].AtEnter = t->Field() ? t->Field()->Value() : Variant(); break;
        case QEvent::FocusOut:
            // While the list is dropped down the focus has moved into it and the editor is still
            // in use, so leaving is not handled yet.
            if (!t->DroppedDown())
                ClassTreeExit(k);
            break;
        case QEvent::MouseButtonPress:
            if (!t->ReadOnly && !t->DroppedDown()) {
                // The book is narrowed before the list opens, or the tree would show the
                // unrestricted rows. Returning true keeps the click from being handled a second
                // time.
                ClassTreeDropDown(k);
                t->DropDown();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (t->ReadOnly)
                break; // the tree itself takes nothing typed
            // F4 and Alt+Down open the list in the same narrowed way as a mouse click.
            const bool open = key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
            if (open && !t->DroppedDown()) {
                ClassTreeDropDown(k);
                t->DropDown();
                return true;
            }
            if (!key->text().isEmpty() && key->key() != Qt::Key_Delete && !t->DroppedDown())
                ClassTreeDropDown(k); // the tree's own typing opens the list narrowed
            return false; // the tree's own keys (Delete empties it)
        }
        default: break;
        }
    }
    if (AObject->isWidgetType()) {
        // The focus moves between the inner widgets of an editor, so the editor is recognised as
        // an ancestor of the widget concerned.
        auto* w = static_cast<QWidget*>(AObject);
        if (AEvent->type() == QEvent::FocusOut) {
            // The marks set by the validators decide whether leaving has any work to do; passing
            // through the state or register editor without a change rebuilds nothing.
            if (FStateMarked && StateDBLEdit->isAncestorOf(w))
                StateDBLEditExit();
            else if (FReestrMarked && ReestrDBLEdit->isAncestorOf(w))
                ReestrDBLEditExit();
            else if (NameDBEdit->isAncestorOf(w))
                NameDBEditExit();
        } else if (AEvent->type() == QEvent::FocusIn && NameDBEdit->isAncestorOf(w))
            FNameAtEnter = TextOf(CDS, "Name");
        else if (AEvent->type() == QEvent::FocusIn && ReestrDBLEdit->isAncestorOf(w) && !FReestrMarked)
            FillReestrList();
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

void TUrFizCardFrm::SaveBtnClick()
{
    // inside the object-tree card its own save button stands for the hidden one
    if ((!SaveBtn->isVisible() && !CardFrm) || !SaveBtn->isEnabled())
        return;
    // Moving the focus makes the field being edited fire its leaving handlers, such as the one
    // that fills the full name, before the record is saved.
    if (SaveBtn->focusPolicy() != Qt::NoFocus && SaveBtn->isVisible())
        SaveBtn->setFocus();
    ui::FinishFocusedEditing(*this);
    services::THourGlass hg;
    // An automatic number is offered when the register has a category, no number is given, the
    // state is 2 or 21, the subject has no parent and the user has the right to number it. The
    // right is tested before the question is put.
    if (services::RecordHasReestrCategory(CDS) && TextOf(CDS, "NReestr").trimmed().isEmpty()) {
        const int state = IntOf(CDS, "SpState_ID");
        bool perRecord = false;
        if ((state == 2 || state == 21) && IntOf(CDS, "Parent_ID") == 0
            && services::CheckUserRights(
                CDS, OrmelProperties().Reestr(), Mode(), QStringLiteral("NReestr"), -1, true, perRecord, false)
            && ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование реестрового номера?"),
                   ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
                == 1) {
            // The record is saved before it is numbered, and the Save further down then stores the
            // number. If the first save fails, no number is assigned.
            if (!Save())
                return;
            AssignReestrNumber(true, false, false);
        }
    }
    if (!Save())
        return;
    // Inside the object-tree card the form stays and turns to viewing; a window of its own closes.
    if (CardFrm)
        SwitchMode(1);
    else
        close();
}

bool TUrFizCardFrm::Save()
{
    // An unchanged card counts as saved, so the checks below do not hold up its closing.
    if (!IsChangeCard())
        return true;
    // Posted first, because the checks below read the values from the record and not from the
    // editors.
    PostCDS();
    const int id = IntOf(CDS, "ID"), reestr = IntOf(CDS, "SpReestr_ID"), base = IntOf(CDS, "SpBase_ID");
    if (!services::CheckUrFizINN(
            id, reestr, base, nullptr, !Yes("DisableDuplicationINN"), CDS->FieldByName(QStringLiteral("INN")).Value()))
        return false;
    // Persons of register 17 may share a name, so the two uniqueness checks pass them by.
    if (reestr != 17
        && (!services::CheckUrFizNameUnique(id, base, CDS->FieldByName(QStringLiteral("Name")).Value())
            || !services::CheckUrFizFullNameUnique(id, base, CDS->FieldByName(QStringLiteral("FullName")).Value())))
        return false;
    db::TDataSet* codes = CodeCDS();
    if (!services::CheckSubjOGRNCodes(id, base, codes, !Yes("DisableDuplicationOGRN")))
        return false;
    // Just a subject of register 11 without a parent must have a main address; one under a parent
    // is saved without it.
    if (reestr == 11 && IntOf(CDS, "Parent_ID") == 0 && !HasOsnAdr()) {
        services::ShowError(QStringLiteral("Обязательно должен быть указан ОСНОВНОЙ АДРЕС объекта!"));
        return false;
    }
    // Overlapping OGRN rows are looked for when the codes were changed, so an old overlap does not
    // block an unrelated edit. OGRN and OGRNIP are counted together on the server's date: one row
    // in force is accepted, two are refused.
    if (codes && codes->Active() && IsDataSetModified(codes)) {
        const QList<int> kinds = {CodeKindID(QStringLiteral("OGRN")), CodeKindID(QStringLiteral("OGRNIP"))};
        if (CodeRowsInForce(*codes, kinds, std::floor(services::GetServerDate().Value())) >= 2) {
            services::ShowError(QStringLiteral("Обноружено пересечение периодов действия ОГРН!"));
            return false;
        }
    }
    // Worked out before CardSave, while FStateAtEdit still holds the earlier state. True when this
    // save is the one that moves the subject into the archive.
    const bool archived = IntOf(CDS, "SpState_ID") == 3 && FStateAtEdit != 3;
    const bool withChildren = archived && services::ObjHasChild(id);
    const bool ok = forms::CardSave(*this);
    // a number reserved for the record and not saved with it goes back; a saved one's hole goes
    if (auto* numbers = dynamic_cast<forms::IReestrNumberForm*>(SubForm(QStringLiteral("NReestr"))); numbers && ok)
        numbers->ReleaseNumberLock(true);
    if (!ok)
        return false;
    // The subordinate subjects follow into the archive after the parent has been saved, so a
    // failed save leaves them where they were.
    if (withChildren)
        services::SendSubObjToArh(CDS);
    // The saved values become the new starting point, or a further change on the same open card
    // would be compared with values from before the save.
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    // a subject taken from the outside register is linked to its card there once it is saved
    if (!ZEREV_ID.isEmpty())
        if (const auto& link = forms::CardOperationHooks().LinkSubjectToZEREV)
            link(*this, ZEREV_ID);
    return true;
}

bool TUrFizCardFrm::HasOsnAdr()
{
    // Type 0 is the main address. If the address rows are open they answer, with an address not
    // yet saved counted and a deleted one not.
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        return !adr->Lookup(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0)), QStringLiteral("ID")).IsEmptyOrNull();
    // the address form was never opened: the stored main address counts
    const int id = IntOf(CDS, "ID");
    // A record without an ID has no stored address to look for, and the query is skipped.
    return id != 0
        && services::GetSQLInt(QStringLiteral("select count(*) from Adr where Key_ID = :K and SpAdrType_ID = 0"),
               {{QStringLiteral("K"), Variant(int32_t(id))}})
        > 0;
}

std::unique_ptr<ui::TOrmelCustomForm> TUrFizCardFrm::CreateAdrForm()
{
    // The hook may name another class for the address form; without it, or with an empty answer,
    // the standard one is created.
    const QString cls
        = forms::CardHooks().DockFormClassOf ? forms::CardHooks().DockFormClassOf(QStringLiteral("Adr")) : QString();
    std::unique_ptr<ui::TOrmelCustomForm> form(
        forms::CreateDetailFormOf(cls.isEmpty() ? QStringLiteral("T_AdrFrm") : cls, QStringLiteral("Adr"), this));
    auto* detail = dynamic_cast<ui::IOrmelDetailForm*>(form.get());
    // A form that cannot work as a detail form is dropped by its unique_ptr, and the caller gets
    // null.
    if (!detail)
        return nullptr;
    detail->Init(*this, QStringLiteral("Adr"));
    return form;
}

void TUrFizCardFrm::AddAdrFromRec(const services::TAdrRec& AAdr)
{
    // A form already placed on the card takes the address itself, so the user sees the new row at
    // once. Otherwise a temporary form does the work and is destroyed when the function ends.
    if (auto* embedded = dynamic_cast<forms::IOrmelAdrForm*>(DetailForm(QStringLiteral("Adr")))) {
        embedded->AddFromAdrRec(AAdr);
        return;
    }
    std::unique_ptr<ui::TOrmelCustomForm> form = CreateAdrForm();
    auto* adr = dynamic_cast<forms::IOrmelAdrForm*>(form.get());
    if (!adr)
        return;
    adr->AddFromAdrRec(AAdr);
    // the form goes, the row stays in the card's rows and is saved with the card
    if (db::TDataSet* rows = DetailDataSet(QStringLiteral("Adr"));
        rows && (rows->State() == db::dsInsert || rows->State() == db::dsEdit))
        rows->Post();
    // The result is set before the temporary form is destroyed, so it ends as an accepted dialog.
    form->setResult(QDialog::Accepted);
}

void TUrFizCardFrm::InitReestrNumberInfo()
{
    // A category of 0 leaves the counter at 0 and the template empty, and both change checks below
    // then ask nothing.
    ANSpReestrCategoryID = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
    ANSpReestrCategoryNumID = 0;
    ANTemplate.clear();
    if (ANSpReestrCategoryID == 0)
        return;
    const int base = services::GetCDSBaseID(CDS, 0);
    ANSpReestrCategoryNumID = services::GetReestrCategoryNumID(ANSpReestrCategoryID, base);
    services::GetReestrCategoryNTemplate(ANSpReestrCategoryID, base, ANTemplate);
}

bool TUrFizCardFrm::CheckReestrCategoryChange(int AReestr, int APodReestr)
{
    const int cat = services::GetReestrCategoryID(AReestr, APodReestr);
    // No question is asked if the record had no category before or the category is the same. Going
    // from 5 to 8 asks once; a second call with 8 returns false because 8 has been stored in the
    // meantime.
    if (ANSpReestrCategoryID == 0 || cat == ANSpReestrCategoryID)
        return false;
    // Stored before the question, so the same change is not raised again whatever the user
    // answers.
    ANSpReestrCategoryID = cat;
    AskNewReestrNumber(QStringLiteral("Изменена категория реестра!"), kNewNumberText);
    return true;
}

void TUrFizCardFrm::CheckBaseChange(int AOldBaseID)
{
    const int base = IntOf(CDS, "SpBase_ID");
    if (base == AOldBaseID || ANSpReestrCategoryID == 0)
        return;
    QString templ;
    services::GetReestrCategoryNTemplate(ANSpReestrCategoryID, base, templ);
    // The template is compared first and the counter just when the templates agree, so one change
    // of base brings up one question at most. The new values are stored before it is asked.
    if (templ != ANTemplate) {
        ANTemplate = templ;
        ANSpReestrCategoryNumID = services::GetReestrCategoryNumID(ANSpReestrCategoryID, base);
        AskNewReestrNumber(
            QStringLiteral("Изменена принадлежность к базе данных (изменен шаблон реестрового номера)!"), kNewNumberText);
        return;
    }
    const int counter = services::GetReestrCategoryNumID(ANSpReestrCategoryID, base);
    if (counter != ANSpReestrCategoryNumID) {
        ANSpReestrCategoryNumID = counter;
        AskNewReestrNumber(
            QStringLiteral("Изменена принадлежность к базе данных (изменен счетчик реестрового номера)!"), kNewNumberText);
    }
}

forms::IReestrNumberForm* TUrFizCardFrm::NReestrForm()
{
    // Creates the number sub-form when needed; the result is null if that form does not offer the
    // numbering interface.
    return dynamic_cast<forms::IReestrNumberForm*>(CreateSubForm(QStringLiteral("NReestr"), false));
}

void TUrFizCardFrm::AssignReestrNumber(bool Automatic, bool IsCheckChanges, bool WithQuerySave)
{
    // The button next to the number calls this with Automatic off and the check for changes on;
    // SaveBtnClick does the opposite after its first save.
    forms::EditCardNReestr(NReestrForm(), CDS, IsEditMode(), Automatic, IsCheckChanges, WithQuerySave,
        [] { return QStringLiteral("номер в реестре"); });
}

void TUrFizCardFrm::AskNewReestrNumber(const QString& AText1, const QString& AText2)
{
    forms::AskNewCardNReestr(NReestrForm(), CDS, IsEditMode(), AText1 + QStringLiteral("\r\n") + AText2,
        [] { return QStringLiteral("номер в реестре"); });
}

void TUrFizCardFrm::EditCreateInfo()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The document chosen in InitInHost goes along through TekEditDocID, here and in EditArhInfo;
    // it is 0 when the user went on without one or none was needed.
    services::ShowCreateFrm(CDS, OrmelProperties().Reestr(), Mode(), true,
        DetailDataSetOrNew("CreateDocsInLinkCDS_", QStringLiteral("CreateDocsInLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")));
}

void TUrFizCardFrm::EditArhInfo()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::ShowArhFrm(CDS, OrmelProperties().Reestr(), Mode(), true,
        DetailDataSetOrNew("ArhDocsOutLinkCDS_", QStringLiteral("ArhDocsOutLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")));
}

void TUrFizCardFrm::ShowNameHist()
{
    // The menu entry also leads here, so the button's enabled state is tested again for that
    // route.
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || !HistBtn->isEnabled())
        return;
    forms::EditSubFormRows(*this, QStringLiteral("NameHist"));
}

void TUrFizCardFrm::ShowDerivedSubjects()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const QString id = QString::number(IntOf(CDS, "ID"));
    const bool multi = Yes("UseUrFizMultiHist", "Y");
    // With multiple predecessors the link is a row of the history table, otherwise a field of the
    // subject. For ID 12 the second form reads "M.Hist_ID=12" and finds the subjects made from
    // number 12.
    const QString where = multi
        ? QStringLiteral("Exists(select ID From Hist Where Key_ID=M.ID And Hist_ID=") + id + QStringLiteral(")")
        : QStringLiteral("M.Hist_ID=") + id;
    const QString caption = multi ? QStringLiteral("Все объекты, преобразованные из данного")
                                  : QStringLiteral("Объект, преобразованный из данного");
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), 0, false, where, caption);
}

void TUrFizCardFrm::ShowBalObjINCounter()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS);
    // The point to return to is taken before the dialog can write; -1 means that the dataset has
    // no such points and just the pending edit can be undone.
    const int savePoint = rows ? rows->SavePoint() : -1;
    TBalObjINCounterFrm dialog(this);
    dialog.Init(CDS, Mode());
    if (dialog.ShowModal() == QDialog::Accepted || !IsEditMode())
        return;
    // An unposted edit is cancelled first, and then the posted changes are undone back to the save
    // point.
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Cancel();
    if (rows && savePoint >= 0)
        rows->SetSavePoint(savePoint);
}

void TUrFizCardFrm::RefreshOperationsMenu()
{
    forms::ICardRights& rights = forms::CardRights();
    // The state is worked out afresh each time the menu opens, so the entries follow the current
    // record, mode and rights. The detail rights are asked in mode 1, which lets a card opened for
    // viewing show its files and changes.
    const bool record = CDS && CDS->Active() && !CDS->IsEmpty();
    FilesItem->setEnabled(record && rights.TableRight(*this, QStringLiteral("Files"), 1));
    const auto& zerev = forms::CardOperationHooks().ZerevAvailable;
    ZerevImportItem->setVisible(zerev && zerev() && forms::CardOperationHooks().ImportSubjectFromZEREV);
    // Import fills a new subject, so it is closed for an existing one even where the register is
    // available.
    ZerevImportItem->setEnabled(Mode() == 3);
    const bool exchange = services::IoLogObjTableExists() && forms::CardOperationHooks().ExchangeLog;
    const bool protocol = record && rights.TableRight(*this, QStringLiteral("UserOper"), 1);
    IoLogSeparator->setVisible(exchange);
    IoLogItem->setVisible(exchange);
    IoLogItem->setEnabled(protocol);
    // The counter is offered for register 11 alone, and just when the register has a category and
    // the tag is in use.
    BalObjINCounterItem->setVisible(
        record && IntOf(CDS, "SpReestr_ID") == 11 && services::RecordHasReestrCategory(CDS) && services::IsINOBalansTagUsed(0));
    ChangesItem->setEnabled(record && rights.TableRight(*this, QStringLiteral("Changes"), 1));
    UserOperItem->setEnabled(protocol && forms::CardOperationHooks().ChangeProtocol);
    AuditItem->setVisible(services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin));
}

bool TUrFizCardFrm::CanClose()
{
    // Whether saving is possible is passed on, and any answer but caNone lets the card go.
    return CanCloseCard(SaveBtn->isEnabled()) != forms::TCloseAction::caNone;
}

void TUrFizCardFrm::OrgFToNameBtnClick()
{
    if (!CDS)
        return;
    // the form is chosen from its book, in the list or the tree the card uses for it
    const QString caption = QStringLiteral("Выбор организационно-правовой формы для включения в наименование");
    const services::TSprColumn3 litera {
        QStringLiteral("Litera"), QStringLiteral("S"), QStringLiteral("Литера"), QStringLiteral("Литера")};
    db::TDataSet* book = &services::RefBookDataSet(QStringLiteral("SpOrgFCDS"));
    services::SprChoice().Choose = false;
    const bool chosen = ClassWithTree(0)
        ? services::ShowSprC3Tree(book, QStringLiteral("SpOrgF"), caption, litera, true, this, nullptr)
        : services::ShowSprC3(book, QStringLiteral("SpOrgF"), caption, litera, true, this, nullptr);
    // In a viewing card, or with the full name closed to changes, the book can still be opened but
    // its choice is not written.
    if (!chosen || !IsEditMode() || !FullNameDBEdit->isEnabled() || FullNameDBEdit->ReadOnly())
        return;
    const int orgF = services::SprChoice().ID;
    if (orgF <= 0)
        return;
    const QString prefix = services::SprValue(QStringLiteral("SpOrgF"), orgF, QStringLiteral("FullName")).AsString().trimmed();
    const QString full = TextOf(CDS, "FullName");
    // A name that already begins with the form's full name is left alone in any letter case, so
    // pressing the button twice does not repeat the prefix.
    if (prefix.isEmpty() || full.startsWith(prefix, Qt::CaseInsensitive))
        return;
    EnsureEdit(CDS);
    // For register 18 the name is put together again from the separate name fields, and the old
    // full name is dropped; for the others the prefix goes before the existing text.
    if (IntOf(CDS, "SpReestr_ID") == 18)
        CDS->FieldByName(QStringLiteral("FullName"))
            .SetAsString(prefix + QLatin1Char(' ') + TextOf(CDS, "FirstName") + QLatin1Char(' ') + TextOf(CDS, "SurName")
                + QLatin1Char(' ') + TextOf(CDS, "Patronymic"));
    else
        CDS->FieldByName(QStringLiteral("FullName")).SetAsString(prefix + QLatin1Char(' ') + full);
}

void TUrFizCardFrm::ShowBank()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    auto* rows = dynamic_cast<db::TClientDataSet*>(DetailDataSet(QStringLiteral("Bank")));
    // The rows are created at the first use and kept among the card's details, so the window gets
    // the same dataset the next time.
    if (!rows)
        rows = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("BankCDS_")),
            QStringLiteral("Bank"), this, true, false, true, 0, false);
    if (!FBankFrm)
        FBankFrm = services::CreateServiceWindow(QStringLiteral("T_BankFrm"));
    const int mode = Mode();
    // Noted before the window starts, because the start may open the rows and the way back below
    // depends on it.
    const bool wasOpen = rows->Active();
    // the window starts again for the card's record and mode; the rows already read stay
    if (!services::InitServiceWindow(*FBankFrm, QStringLiteral("T_BankFrm"), QString(),
            {{"Mode", mode}, {"Reestr", OrmelProperties().Reestr()}, {"OldDocID", mode == 4 ? OldCDSID : 0}, {"Subject", CDS},
                {"Detail", rows}}))
        return;
    const int savePoint = rows->SavePoint();
    const bool ok = FBankFrm->ShowModal() == 1;
    if (ok || !IsEditMode())
        return;
    // Rows that were open may hold changes from an earlier visit, so they go back just to the save
    // point. Rows opened for this visit have nothing older, and their changes are dropped
    // altogether.
    if (wasOpen)
        rows->SetSavePoint(savePoint);
    else
        rows->CancelUpdates();
}

void TUrFizCardFrm::EditPeriodRows(const QString& AAlias)
{
    // Nothing is copied to the subject when the window was not accepted.
    if (!forms::EditSubFormRows(*this, AAlias))
        return;
    auto* rows = dynamic_cast<db::TClientDataSet*>(DetailDataSet(AAlias));
    // the identity, contacts and family forms wrote what the subject keeps of them themselves
    if (AAlias == QLatin1String("Pasp") || AAlias == QLatin1String("Tel") || AAlias == QLatin1String("Family"))
        return;
    // the row in force is the subject's copy
    const double today = TDateTime::Today().Value();
    Variant a, b;
    // The first row whose period contains today is taken and the rest are not looked at. Without
    // one, a and b stay empty.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (DateInPeriod(Variant(TDateTime(today)), rows->FieldByName(QStringLiteral("BegDat")).Value(),
                rows->FieldByName(QStringLiteral("EndDat")).Value())) {
            if (AAlias == QLatin1String("NReestr")) {
                a = rows->FieldByName(QStringLiteral("NReestr")).Value();
                b = rows->FieldByName(QStringLiteral("DReestr")).Value();
            } else
                a = rows->FieldByName(QStringLiteral("SpPodReestr_ID")).Value();
            break;
        }
    EnsureEdit(CDS);
    if (AAlias == QLatin1String("NReestr")) {
        // With no row in force the subject's fields are set to null, so an ended number or
        // sub-register does not remain on the card.
        CDS->FieldByName(QStringLiteral("NReestr")).SetValue(a.IsEmpty() ? Variant::Null() : a);
        CDS->FieldByName(QStringLiteral("DReestr")).SetValue(b.IsEmpty() ? Variant::Null() : b);
    } else {
        CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetValue(a.IsEmpty() ? Variant::Null() : a);
        // Runs after the new sub-register has been written, as the category is looked up from the
        // record's two fields.
        CheckReestrCategoryChange(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
    }
}

void TUrFizCardFrm::ShowHist()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // several predecessors are rows of the history table, edited in its own window and kept on OK only
    if (Yes("UseUrFizMultiHist", "Y")) {
        forms::EditSubFormRows(*this, QStringLiteral("Hist"));
        return;
    }
    // The dialog works on the subject's record itself, so the two values are kept beforehand and
    // written back when it is not accepted in an editing mode.
    const Variant oldID = CDS->FieldByName(QStringLiteral("Hist_ID")).Value();
    const Variant oldName = CDS->FieldByName(QStringLiteral("Hist_Name")).Value();
    TUrFizHistFrm dialog(this);
    dialog.Init(CDS, OrmelProperties().Reestr(), Mode());
    if (dialog.ShowModal() != QDialog::Accepted && Mode() != 1 && Mode() != 7) {
        EnsureEdit(CDS);
        // A predecessor of 0 is written back as null, so that it does not become a reference to
        // record 0.
        CDS->FieldByName(QStringLiteral("Hist_ID"))
            .SetValue(oldID.IsEmptyOrNull() || oldID.AsInteger() == 0 ? Variant::Null() : oldID);
        CDS->FieldByName(QStringLiteral("Hist_Name")).SetValue(oldName);
    }
}

// The owners are given with their dataset because the report's name for them, Owners, differs from
// the detail's name, UrFizOwners; the other details are named alone.
void TUrFizCardFrm::PrintBtnClick()
{
    // every field of the details' current rows: the subject's templates print their values, not their keys
    PrintCardReports({{QStringLiteral("Adr")}, {QStringLiteral("Pasp")},
                         {QStringLiteral("Owners"), DetailDataSet(QStringLiteral("UrFizOwners"))}, {QStringLiteral("Cost")},
                         {QStringLiteral("Balans")}, {QStringLiteral("Code")}, {QStringLiteral("Docs")}, {QStringLiteral("Com")},
                         {QStringLiteral("Dates")}, {QStringLiteral("Checks")}, {QStringLiteral("Classification")},
                         {QStringLiteral("Isk")}, {QStringLiteral("TransferenceEstate")}},
        true, false);
}

} // namespace ormel::client::subjects
