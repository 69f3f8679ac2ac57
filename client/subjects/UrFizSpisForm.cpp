/*
 * Builds the subject list window from a fixed declaration and opens it in two ways. InitByContract
 * serves a window or a chooser: it goes through Init, which packs the arguments into a
 * TReestrListInit for the base form's InitList. InitOnPage serves an embedded page and calls an
 * InitList overload directly, so it skips the search, filter and tree steps of Init. FSearchFirst
 * and FInitTree work as hidden arguments: they are raised just before a call that reads them and
 * lowered after it.
 */
#include "client/subjects/UrFizSpisForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSet.h"

#include <QPushButton>

namespace ormel::client::subjects {

ORMEL_REGISTER_WINDOW(TUrFizSpisFrm, &TUrFizSpisFrm::InitByContract);
// A second entry of the same class under its own key, with a shorter argument list than the one
// above.
ORMEL_REGISTER_WINDOW_ENTRY(TUrFizSpisFrm, "OnPage", &TUrFizSpisFrm::InitOnPage);

// Static because the constructor hands it to the base class before any member of this object
// exists.
const forms::TReestrListDecl& TUrFizSpisFrm::Declaration()
{
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid for every form made from it.
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("UrFizSpisFrm"),
        .Caption = QStringLiteral("Справочник юридических и физических лиц, индивидуальных предпринимателей"),
        .FormStorageName = QStringLiteral("Список_ЮФЛ"),
        .QueryKind = 4,
        .Grid = {.StorageName = QStringLiteral("Реестр ЮФЛ"),
            .Columns = {{"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")}, {"INN", QStringLiteral("ИНН")},
                {"Name", QStringLiteral("Наименование")}, {"Reestr", QStringLiteral("Реестр")},
                {"AdrStr", QStringLiteral("Адрес")}, {"OrgF", QStringLiteral("Орг.-правовая форма")},
                {"VidSob", QStringLiteral("Вид собственности")}, {"VidD", QStringLiteral("Вид деятельности")},
                {"DirPost", QStringLiteral("Должность руководителя")}, {"Dir", QStringLiteral("Руководитель")},
                {"Pasp", QStringLiteral("Паспорт")}, {"Prim", QStringLiteral("Примечание")}}},
        .OfferedFields = {QStringLiteral("KaznaLabel"), QStringLiteral("FullName"), QStringLiteral("PodReestr"),
            QStringLiteral("PodReestrLit"), QStringLiteral("PostIndex"), QStringLiteral("CalcArea"), QStringLiteral("Gorod"),
            QStringLiteral("Rai"), QStringLiteral("PlatRai"), QStringLiteral("PlatRaiCode"), QStringLiteral("NP"),
            QStringLiteral("Street"), QStringLiteral("Dom"), QStringLiteral("Litera"), QStringLiteral("Kv"),
            QStringLiteral("Korpus"), QStringLiteral("AdrOther"), QStringLiteral("MunObr"), QStringLiteral("NReestr"),
            QStringLiteral("DReestr"), QStringLiteral("NKar"), QStringLiteral("Buh"), QStringLiteral("FirstName"),
            QStringLiteral("Patronymic"), QStringLiteral("SurName"), QStringLiteral("EMail"), QStringLiteral("Bankrot"),
            QStringLiteral("BegDat"), QStringLiteral("SpCreateReason"), QStringLiteral("EndDat"), QStringLiteral("ArhReason"),
            QStringLiteral("NArh"), QStringLiteral("Base"), QStringLiteral("HasChild")},
        .PaintFields = {QStringLiteral("SpState_ID"), QStringLiteral("SpBankrotState_ID"), QStringLiteral("InKazna"),
            QStringLiteral("IsDolg")},
    };
    return d;
}

TUrFizSpisFrm::TUrFizSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

// The unnamed flag is accepted to fit the entry's argument list and has no effect here.
bool TUrFizSpisFrm::InitByContract(int RM, int AInitID, bool AForChoose, QString WhereSQL, QString NewFilterStr, int AFilterKind,
    bool AIsNewFilter, bool, QString Caption, db::TDataSet* MainCDS)
{
    // opened to choose with the short search and nothing to stand on: the search comes before the list
    FSearchFirst = AFilterKind == 2 && AInitID == 0 && WhereSQL.isEmpty() && NewFilterStr.isEmpty();
    // Init copies FSearchFirst into the request while it runs, so the flag has to be set before
    // this call. With AFilterKind 2, AInitID 0 and both texts empty it is true; with AInitID 15 it
    // is false and the list opens without asking.
    const bool ok = Init(
        MainCDS, forms::ReestrItemOfArg(RM), nullptr, AIsNewFilter, AFilterKind, NewFilterStr, WhereSQL, AForChoose, AInitID);
    // Lowered again so that a later direct Init on this form does not inherit the search.
    FSearchFirst = false;
    // An empty caption keeps the title the form already has.
    if (ok && !Caption.isEmpty())
        setWindowTitle(Caption);
    return ok;
}

// The unnamed number is ignored.
bool TUrFizSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    // Qt::Widget drops the top-level window type so the form can sit inside a page. Qt hides a
    // widget whose flags change, so this comes before the list is opened.
    setWindowFlags(Qt::Widget);
    return InitList(MainCDS, forms::ReestrItemOfArg(RM), NewFilterStr, WhereSQL, true);
}

// Returns false when InitList refuses; a failure of the tree afterwards is shown to the user and
// still counts as opened.
bool TUrFizSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, QWidget*, bool IsNewFilter, int AFilterKind,
    const QString& NewFilterStr, const QString& WhereSQL, bool AForChoose, int AInitID)
{
    FilterKind = AFilterKind;
    SubjFilterKind = AFilterKind;
    forms::TReestrListInit init;
    init.CDS = MainCDS;
    init.Item = RM;
    init.InitID = AInitID;
    init.ForChoose = AForChoose;
    init.WhereSQL = WhereSQL;
    init.NewFilterStr = NewFilterStr;
    // a subject given without a WHERE text is shown through its main subject; with one, only stood on
    init.InitByMainID = AInitID != 0 && WhereSQL.isEmpty();
    init.WithWindow = FSearchFirst;
    init.RecreateSubjFilter = IsNewFilter;
    if (!InitList(init))
        return false;
    // MainID is compared after InitList has run. If AInitID is 120 and its main subject is 100,
    // the tree opens at 120; if 120 is its own main subject the two are equal and the list is
    // enough.
    if (init.InitByMainID && MainID != 0 && MainID != InitID) {
        // Tells TreeBtnClick to start from InitID instead of the current row, which here is the
        // main subject's.
        FInitTree = true;
        try {
            TreeBtnClick();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what())); // the list stays open on the main subject
        }
        FInitTree = false;
    }
    return true;
}

void TUrFizSpisFrm::AdjustColumns()
{
    AdjustSharedColumns(false); // no share columns; the register number and the litera as the others
}

// Serves both the button and the opening by Init; without a current row there is no ID to start
// from, so it does nothing.
void TUrFizSpisFrm::TreeBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int current = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const bool chosen = services::ShowSubObjTree(CDS, &ReestrMenuItem, current, FInitTree ? InitID : current, ForChoose);
    // A choice in the tree also closes the chooser as accepted, except during opening, when Init
    // has not yet returned to its caller.
    if (ForChoose && chosen && !FInitTree)
        accept();
}

} // namespace ormel::client::subjects
