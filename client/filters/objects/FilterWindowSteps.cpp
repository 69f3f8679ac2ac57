// The steps of TObjectFilterWindow that the object and the land plot windows take alike: making their criteria
// and special conditions, preparing and clearing, and the parts of a build both have (the accumulators, the
// Exists groups, the right holders, the flags, the last steps).
#include "client/filters/objects/FilterWindow.h"

#include "client/forms/ReestrListForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/rights/RecordReestr.h"
#include "ui/OrmelEditors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ormel::client::filters::objects {

namespace {

// Captions in the source are UTF-8 and need this conversion to compare equal to the interface
// texts. Editor names and accumulator keys are plain ASCII and go through fromLatin1 or
// QStringLiteral instead.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

} // namespace

// Matches on the caption the page was made with, so renaming a page means changing it here too.
// MakeFragment fills a field only while it is null, so coming back to a page keeps the part and
// what was typed in it.
void TObjectFilterWindow::PageChanged(QWidget* APage)
{
    if (!APage)
        return;
    const QString name = PageName(APage);
    // A part whose constructor throws leaves its field null and is tried again when the page is
    // next shown. Parts listed after it in the same branch are passed over this time.
    try {
        if (name == U("Документы и комиссии")) {
            MakeFragment(FilterDocFrm, FragmentHost("Документы и комиссии", U("Документы")));
            MakeFragment(FilterComFrm, FragmentHost("Документы и комиссии", U("Комиссии")));
        } else if (name == U("Субъекты права")) {
            MakeFragment(FilterOwnerDocFrm, FragmentHost("Субъекты права", U("Документ-основание")));
            MakeFragment(FilterOwnerDocOutFrm, FragmentHost("Субъекты права", U("Документ-основание исключения")));
            MakeFragment(ServitudeFilterFrm, FragmentHost("Субъекты права", U("Обременения")));
        } else if (name == U("Аукционы")) {
            MakeFragment(FilterAuctionFrm, FragmentHost("Аукционы", U("Аукционы/Торги")));
        } else if (name == U("Другое 2")) {
            MakeFragment(FilterChangesFrm, FragmentHost("Другое 2", U("Записи об изменении")));
            MakeFragment(FilterUserOperFrm, FragmentHost("Другое 2", U("Журнал операций")));
        }
    } catch (const std::exception&) {
        // a part that cannot be made is left out
    }
}

bool TObjectFilterWindow::InitOnItem(int RM)
{
    const services::TReestrMenuItem* item = forms::ReestrItemOfArg(RM);
    // Both members are copied before the query kind is filled in, so InitReestrMenuItem keeps the
    // 0 of an item that names none. A null item gives a default one rather than a refusal.
    InitReestrMenuItem = ReestrMenuItem = item ? *item : services::TReestrMenuItem();
    if (ReestrMenuItem.SpQueryName_ID == 0)
        ReestrMenuItem.SpQueryName_ID = QueryKind;
    // The query kind has to be set by now, since preparing the form reads ReestrMenuItem; the
    // plug-ins are attached to a form that is already prepared.
    PrepareForm();
    AttachPlugins();
    return true;
}

void TObjectFilterWindow::MakeCriteria(
    std::initializer_list<const char*> APages, std::span<const TCriterion> ARows, std::span<const TCriterion> AChoices)
{
    // Pages come first so that the tabs follow the order of APages and not the order in which the
    // rows happen to name them.
    for (const char* page : APages)
        EnsurePage(U(page));
    const auto place = [this](const char* AGroup) { return Place(AGroup); };
    Criteria.Make(ARows, this, place);
    Criteria.Make(AChoices, this, place);
    // the address part stands on the main page from the start
    FilterAdrFrm = new T_FilterAdrFrm(FragmentHost("Основные данные", U("Адрес")));
    FragmentHost("Основные данные", U("Адрес"))->layout()->addWidget(FilterAdrFrm);
    AddSpecial(QStringLiteral("OwnerSubj"), "Субъекты права", U("Особые условия фильтрации по субъектам права"),
        U("Построить особые условия фильтрации субъектов"), QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz"),
        QStringLiteral("MoreOwnerSubjSQLMemo"), QStringLiteral("MoreOwnerSubjStrMemo"));
    AddSpecial(QStringLiteral("Isk"), "Иски", U("Особые условия фильтрации по искам"),
        U("Построить особые условия фильтрации по искам"), QStringLiteral("TIskReestrFilterFrm"), QStringLiteral("sIsk"),
        QStringLiteral("MoreIskSQLMemo"), QStringLiteral("MoreIskStrMemo"));
}

// Key, page and memo names are fixed, so the contracts conditions are found under "Arenda"
// whichever class and tree item the button opens.
void TObjectFilterWindow::AddContractsSpecial(const QString& AButton, const QString& AClass, const QString& AItem)
{
    AddSpecial(QStringLiteral("Arenda"), "Договоры", U("Особые условия фильтрации по договорам"), AButton, AClass, AItem,
        QStringLiteral("MoreArendaSQLMemo"), QStringLiteral("MoreArendaStrMemo"));
}

// The key also forms the memo names: "MIK" gives MoreMIKSQLMemo and MoreMIKStrMemo. Each control
// group of a window therefore needs a key of its own.
void TObjectFilterWindow::AddControlSpecial(const QString& AKey, const char* APage, const QString& AWhat, const QString& AItem)
{
    AddSpecial(AKey, APage, U("Особые условия фильтрации по ") + AWhat, U("Построить особые условия фильтрации"),
        QStringLiteral("TzkMainFilterFrm"), AItem, QStringLiteral("More") + AKey + QStringLiteral("SQLMemo"),
        QStringLiteral("More") + AKey + QStringLiteral("StrMemo"));
}

// Call it after MakeCriteria and the window's own AddSpecial calls: the choose buttons and the
// label lookup need the editors to exist.
void TObjectFilterWindow::FinishCriteria(std::span<const TChooseAction> AChoose)
{
    AddSqlPage();
    // the code list is normalised when left, not at each key (a typed "1," keeps its comma)
    AttachListMemos();
    Chooser.AddButtons(AChoose, Criteria, this);
    if (QLabel* l = Criteria.RowLabel(QStringLiteral("NReestrEdit")))
        l->setObjectName(QStringLiteral("NReestrLabel"));
}

void TObjectFilterWindow::SetPageVisible(const QString& APage, bool AVisible)
{
    // The page lies in a scroll area, so its parent is the viewport and the grandparent is the
    // widget the tab holds. Hiding the tab keeps its index and its editors.
    if (QWidget* page = Page(APage))
        PageControl->setTabVisible(PageControl->indexOf(page->parentWidget()->parentWidget()), AVisible);
}

// The presets are loaded even without services. If the register cannot be read, the address part
// keeps the one it had.
void TObjectFilterWindow::PrepareCommon()
{
    LoadDefFilterList();
    if (FilterAdrFrm && services::HasServices()) {
        try {
            FilterAdrFrm->SetReestr(services::GetFirstReestrID(&ReestrMenuItem));
        } catch (const std::exception&) {
        }
    }
}

// ACodeKind belongs to the caller and remembers the kind between calls. With the same kind the
// code list and its ticks stay; a blank caption leaves NReestrCaption as it was. If reading the
// caption raises, the kind is not touched.
void TObjectFilterWindow::ReadItemCaptionAndKind(int& ACodeKind)
{
    QString caption;
    services::GetNReestrCaption(&ReestrMenuItem, 7, caption);
    if (!caption.trimmed().isEmpty())
        NReestrCaption = caption.trimmed();
    const int kind = services::GetReestrObjKind(&ReestrMenuItem);
    if (kind != ACodeKind) {
        ACodeKind = kind;
        if (auto* codes = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("CodeNameDbEdit")))
            codes->clear();
    }
}

// Anything short of a clear "Y" counts as no: no services, a constant that falls back to "N", or a
// failed read.
bool TObjectFilterWindow::ControlEnabled()
{
    if (!services::HasServices())
        return false;
    try {
        return services::ReadConstValue(QStringLiteral("zkEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

bool TObjectFilterWindow::PartialClear(bool FullClear) const
{
    return !FullClear && !ForArenda && ChosenPresetID() == 0;
}

void TObjectFilterWindow::PresetNotArchived()
{
    SelectWord(Ed<QComboBox>(QStringLiteral("StateZEdit")), QStringLiteral("<>"));
    auto* states = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"));
    // The lists must be filled before the tick is set, because a state can be ticked only on an
    // item that is there. Together with the operator above, the row then reads as state <> 3.
    Criteria.FillReferenceLists();
    SetCheckComboStates(states, {3});
}

void TObjectFilterWindow::PresetUserBase(const char* AConst)
{
    if (!services::HasServices())
        return;
    try {
        // The user's base is asked for only when the constant is "Y". With "Y" and base 12 the row
        // becomes "=" with 12 ticked; with base 0 it stays as the clearing left it.
        if (services::ReadConstValue(QString::fromLatin1(AConst), QStringLiteral("N"), true) == QLatin1String("Y")
            && services::GetCurrentUserBaseID() > 0) {
            SelectWord(Ed<QComboBox>(QStringLiteral("BaseZEdit")), QStringLiteral("="));
            Criteria.FillReferenceLists();
            SetCheckComboStates(Ed<ui::TOrmelCheckComboBox>(QStringLiteral("BaseDBEdit")), {services::GetCurrentUserBaseID()});
        }
    } catch (const std::exception&) {
        // the default is skipped
    }
}

TObjectFilterWindow::TAccumulators TObjectFilterWindow::StartAccumulators() const
{
    TAccumulators acc;
    // The preset goes in first, and the object row's criteria are added behind it. Text in "W" has
    // to end in "And ", because StartWhere cuts that ending off.
    acc[QStringLiteral("W")] = GetPresetFilterSQL(SpDefFilterDataSet, ChosenPresetID());
    return acc;
}

bool TObjectFilterWindow::NoValueOp(const char* AOpCombo) const
{
    const QString o = Criteria.Op(QString::fromLatin1(AOpCombo));
    return o == U("Отсутствует") || o == U("Заполнено") || o == U("Не заполнено");
}

QString TObjectFilterWindow::RowCaption(const QString& AEdit) const
{
    return AEdit == QLatin1String("NReestrEdit") ? NReestrCaption : QString();
}

void TObjectFilterWindow::AddCriterion(const TCriterion& ARow, QString& AInto)
{
    const QString edit = QString::fromLatin1(ARow.Edit);
    // This assigns and does not append, so the area row must be the first to write into its
    // accumulator. Without a value or a presence operator the prefix is left out, so the
    // coefficient type never stands as a condition by itself.
    if (edit == QLatin1String("SEdit") && (Criteria.HasValue(edit) || NoValueOp("SZEdit")))
        AInto = U("SpKoef_ID=1 /*площадь объекта*/ And ");
    const QString caption = RowCaption(edit);
    if (!caption.isEmpty()) {
        TCriterion named = ARow;
        // Caption is a bare pointer into this byte array, so the array must live until Add
        // returns. The row is copied to keep the shared criteria table unchanged.
        const QByteArray text = caption.toUtf8();
        named.Caption = text.constData();
        Criteria.Add(named, AInto, FilterStr);
    } else if (edit == QLatin1String("OwnerSubjEdit") && Criteria.Op(QStringLiteral("OwnerSubjZEdit")) == U("Отсутствует")) {
        // AppendOwners passes the same combo to the Exists group as its operator, and the absence
        // is expressed there. Inside the group the name is compared by equality, so that absence
        // is not applied twice.
        AddTextCondition(U(ARow.Column), U(ARow.Caption), U("Равно"), Ed<QLineEdit>(edit), AInto, FilterStr);
    } else {
        Criteria.Add(ARow, AInto, FilterStr);
    }
}

// Sets the where text rather than adding to it, so it must run before the groups and flags are
// joined. A blank "W" leaves the text untouched.
void TObjectFilterWindow::StartWhere(const TAccumulators& AAcc)
{
    const auto w = AAcc.find(QStringLiteral("W"));
    if (w != AAcc.end() && !w->second.trimmed().isEmpty()) {
        WhereFilterSQL = w->second;
        // Removes the four characters "And " that close the last condition: "A=1 And B=2 And "
        // becomes "A=1 And B=2 ".
        WhereFilterSQL.chop(4);
    }
}

void TObjectFilterWindow::AppendGroups(
    std::span<const TExistsGroup> AGroups, TAccumulators& AAcc, const std::function<bool(const TExistsGroup&, QString&)>& AOwn)
{
    for (const TExistsGroup& g : AGroups) {
        const QString key = QString::fromLatin1(g.Acc);
        // The window's own handler comes before the built-in cases and may change the accumulator,
        // which it gets by reference. Indexing creates a missing entry, so a group without inner
        // conditions is still handled and can count by its operator alone.
        if (AOwn && AOwn(g, AAcc[key]))
            continue;
        if (key == QLatin1String("@kazna")) {
            AppendKaznaGroup(WhereFilterSQL);
            continue;
        }
        if (key == QLatin1String("@classification") || key == QLatin1String("@eclassification")) {
            T_FilterClassificationFrm* f
                = key == QLatin1String("@classification") ? FilterClassificationFrm : EFilterClassificationFrm;
            // The part is null until its page has been shown; there is then no operator or date to
            // read, and the group adds nothing.
            if (!f)
                continue;
            // Operator and date come from the part itself, so of the group's row just the
            // accumulator, table and caption matter here.
            AddExistsCondition(AAcc[key], QString::fromLatin1(g.Table), WhereFilterSQL, FilterStr, U(g.Caption),
                f->ExistsOperator(), f->OnDate(), QString(), QString(), QString(), QStringLiteral("Key_ID"), QString(),
                QStringLiteral("Classification"));
            continue;
        }
        if (key == QLatin1String("cost")) {
            AppendCostGroup(g, AAcc[key], WhereFilterSQL);
            continue;
        }
        AppendGroup(g, AAcc[key], WhereFilterSQL);
    }
}

void TObjectFilterWindow::AppendOwners(TAccumulators& AAcc, const char* ATable, const char* AOuterKey)
{
    QString& owners = AAcc[QStringLiteral("owners")];
    // The merge precedes AppendGroup so that the subject's conditions fall inside the same Exists
    // and apply to the same right holder row. The reference to owners stays valid when "subj" is
    // inserted, as std::map does not move its elements.
    MergeSubjectIntoOwners(owners, AAcc[QStringLiteral("subj")]);
    // Acc is empty because the inner text is passed directly. The alias is fixed, so a table text
    // given by the caller must itself declare the alias Owners.
    AppendGroup({"", ATable, "Owners", "Key_ID", "", "", AOuterKey, "SubjOnDatEdit", "OwnerSubjZEdit", "Субъект права"}, owners,
        WhereFilterSQL);
}

void TObjectFilterWindow::AppendAuction(TAccumulators& AAcc)
{
    AddExistsCondition(AAcc[QStringLiteral("@auction")], T_FilterAuctionFrm::ExistsTable(), WhereFilterSQL, FilterStr,
        U("Аукцион"), QString(), TDateTime());
}

void TObjectFilterWindow::JoinSubObjectsFlag(const char* ATable)
{
    // Refers to the object row as m, which the register query must use as its alias. For "Land"
    // the text is exists(select ID from Land where Parent_ID = m.ID), and "Нет" puts "not " in
    // front of it.
    const QString exists = QStringLiteral("exists(select ID from %1 where Parent_ID = m.ID)").arg(QLatin1String(ATable));
    JoinFlag(WhereFilterSQL, "IsExistsSubObj", exists + U(" /*Имеются подобъекты (Да)*/"),
        QStringLiteral("not ") + exists + U(" /*Имеются подобъекты (Нет)*/"));
}

void TObjectFilterWindow::JoinTaxPotentialFlag(const char* ATable, const char* ATypeColumn, int AType)
{
    // The link runs from the object through ArObj to a contract of the given type. With "Arenda",
    // a column T and type 5 the inner query is select ID from Arenda where T = 5.
    const QString np
        = QStringLiteral("exists(select ID from ArObj where Obj_ID = m.ID and Key_ID in (select ID from %1 where %2 = %3))")
              .arg(QLatin1String(ATable), QLatin1String(ATypeColumn))
              .arg(AType);
    JoinFlag(WhereFilterSQL, "IsNPObjEdit", np + U(" /*Объекты налогового потенциала (Да)*/"),
        QStringLiteral("not ") + np + U(" /*Объекты налогового потенциала (Нет)*/"));
}

// Comes after the groups and flags, so the quick search joins the same where text and the closing
// steps, negation among them, cover it too. On false those steps are not run and the caller must
// pass the refusal on.
bool TObjectFilterWindow::FinishBuild(TFilterType Mode, const QString& AMainTable)
{
    if (!AddQuickSearch(WhereFilterSQL, QuickFilterMainAdr))
        return false;
    return FinishFilter(Mode, WhereFilterSQL, AMainTable);
}

} // namespace ormel::client::filters::objects
