/*
 * Opens the reference-book windows by class name and writes the picked ID back into the editor
 * that asked. The book openers pack their parameters into named arguments and meet in OpenSpr,
 * which clears the choice flag of the shared SprChoice record, runs the window, drops the filter
 * of the bases' book and then runs the write-back, if one was given. Lookup combos and tree-list
 * editors have their own ID readers, which give -1 for no usable value, but WriteChoice stores the
 * pick for both. A few settings, stage and confirmation calls go past OpenSpr.
 */
#include "client/services/openers/SprOpeners.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrFilter.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QWidget>
#include <vector>

namespace ormel::client::services {

namespace {

bool BoundToData(ui::TOrmelDBLookupComboBox* AEditor)
{
    return AEditor && AEditor->DataSource() && AEditor->DataSource()->DataSet();
}

// The reference book of the bases loses the filter a book window set on it.
void ClearBaseFilter()
{
    TClientServices& svc = Services();
    // The book is looked for first through the RefBooks callback, which may be unset or give null,
    // then among the books the services own, where its key is the name in upper case.
    db::TDataSet* base = svc.RefBooks ? svc.RefBooks(QStringLiteral("SpBaseCDS")) : nullptr;
    if (!base) {
        auto it = svc.OwnRefBooks.find(QStringLiteral("SPBASECDS"));
        base = it != svc.OwnRefBooks.end() ? it->second.get() : nullptr;
    }
    ClearDataSetFilter(base);
}

} // namespace

void ShowSprCallError(const QString& ACaption, const QString& AMessage)
{
    ShowError(QStringLiteral("Ошибка вызова справочника: ") + ACaption + QStringLiteral("\r\n") + AMessage
        + QStringLiteral("\r\n") + QStringLiteral("Обратитесь к администратору!"));
}

// The -1 covers an unbound editor as well as a value whose reading throws, so openers can pass the
// result on as InitID unchecked.
int GetLookupComboID(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!BoundToData(AEditor))
        return -1;
    try {
        return SprIDOf(AEditor->EditValue());
    } catch (const std::exception&) {
        return -1;
    }
}

// Unlike GetLookupComboID, this needs no data source, so it also serves editors that only hold a
// value. An empty value is caught before SprIDOf and gives -1.
int GetLookupComboValueID(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor)
        return -1;
    try {
        const Variant v = AEditor->EditValue();
        if (v.IsEmptyOrNull() || v.AsString().isEmpty())
            return -1;
        return SprIDOf(v);
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// The chosen ID into the bound field, the focus on to the next control of the form.
void WriteChoice(QWidget* AOwner, QWidget* AEditor, db::TDataSource* ASource, db::TField* AField)
{
    // Nothing happens without a confirmed choice, so a cancelled window leaves the field and the
    // focus as they were.
    if (!SprChoice().Choose || !AOwner || !AEditor || !ASource || !ASource->DataSet() || !AField)
        return;
    AEditor->setFocus();
    db::TDataSet* ds = ASource->DataSet();
    // A record already being edited or inserted is kept as it is; in another state the dataset is
    // switched to edit first, since a field takes a new value only while its record is being
    // edited.
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert)
        ds->Edit();
    AField->SetAsInteger(SprChoice().ID);
    // The focus chain is circular, so a widget alone in it is its own next; the check avoids
    // focusing it again.
    if (QWidget* next = AEditor->nextInFocusChain(); next && next != AEditor)
        next->setFocus(Qt::TabFocusReason);
}

} // namespace

void SetLookupComboSprChoice(QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor)
{
    // The binding is tested here as well because the last argument dereferences the source and the
    // dataset before WriteChoice can check them.
    if (SprChoice().Choose && AOwner && BoundToData(AEditor))
        WriteChoice(AOwner, AEditor, AEditor->DataSource(), &AEditor->DataSource()->DataSet()->FieldByName(AEditor->DataField()));
}

namespace {

// The opener pattern of the book windows: the choice cleared, the window shown on its datasets, the
// databases' filter dropped, the choice written into a data-bound editor; an error shown as the
// book's call error.
bool OpenSpr(const QString& AClass, const QString& AEntry, const TWindowArgs& AArgs, const QString& ACaption, bool AChoose,
    const std::function<void()>& AWriteBack, bool* AChosen = nullptr)
{
    tSprCommonRecord& choice = SprChoice();
    // A choice from the previous book must not survive, as the flag is both the write-back's
    // condition and the return value.
    choice.Choose = false;
    try {
        int result = 0;
        // The inner try drops the filter on failure too, whatever the exception type; the outer
        // one turns standard exceptions into the message, and others go on to the caller.
        try {
            OpenServiceWindowEntry(AClass, AEntry, AArgs, &result);
        } catch (...) {
            ClearBaseFilter();
            throw;
        }
        ClearBaseFilter();
        // Set from the window's result code, which is separate from the choice flag returned
        // below; when the window call throws, it keeps the caller's value.
        if (AChosen)
            *AChosen = result == 1;
        // Still inside the outer try: a standard exception while storing the ID is also shown as a
        // call error and makes the function return false, even though a choice was made.
        if (AChoose && AWriteBack)
            AWriteBack();
    } catch (const std::exception& e) {
        ShowSprCallError(ACaption, QString::fromUtf8(e.what()));
        return false;
    }
    return choice.Choose;
}

std::function<void()> Into(QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor)
        return {};
    // Raw pointers are captured, so the function must run while both widgets live; OpenSpr calls
    // it before returning and does not keep it.
    return [AOwner, AEditor] { SetLookupComboSprChoice(AOwner, AEditor); };
}

std::function<void()> Into(QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor)
{
    if (!AEditor)
        return {};
    return [AOwner, AEditor] { SetPopupEditSprChoice(AOwner, AEditor); };
}

} // namespace

namespace {

bool ShowSprWith(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, int AInitID,
    const std::function<void()>& AWriteBack, int ALevel, int AMasterID, int ANp)
{
    // The table name is compared trimmed and in upper case, so "spBank" also opens the bank
    // window, which gets no level, master or Np.
    const bool bank = ASpTable.trimmed().toUpper() == QLatin1String("SPBANK");
    if (bank)
        return OpenSpr(QStringLiteral("TSprBankFrm"), QString(),
            {{"SpTable", ASpTable}, {"Caption", ACaption}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"SpCDS", ASpCDS}},
            ACaption, AChoose, AWriteBack);
    return OpenSpr(QStringLiteral("TSprFrm"), QString(),
        {{"SpTable", ASpTable}, {"Caption", ACaption}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"Level", ALevel},
            {"MasterID", AMasterID}, {"Np", ANp}, {"PlanStruct", -1}, {"SpCDS", ASpCDS}},
        ACaption, AChoose, AWriteBack);
}

TWindowArgs C3Args(const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, int AInitID, bool AChoose,
    int AMasterID, db::TDataSet* ASpCDS)
{
    return {{"SpTable", ASpTable}, {"Caption", ACaption}, {"C3Name", AC3.Name}, {"C3Type", Variant(AC3.Type)},
        {"C3Caption", AC3.Caption}, {"C3CaptionFull", AC3.CaptionFull}, {"InitID", AInitID}, {"ForChoose", AChoose},
        {"MasterID", AMasterID}, {"PlanStruct", -1}, {"SpCDS", ASpCDS}};
}

TWindowArgs KC3Args(const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, int ALevel, int AInitID,
    bool AChoose, int AGorod, int ANp, db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS)
{
    return {{"SpTable", ASpTable}, {"Caption", ACaption}, {"C3Name", AC3.Name}, {"C3Type", Variant(AC3.Type)},
        {"C3Caption", AC3.Caption}, {"C3CaptionFull", AC3.CaptionFull}, {"Level", ALevel}, {"InitID", AInitID},
        {"ForChoose", AChoose}, {"Gorod", AGorod}, {"Np", ANp}, {"SpCDS", ASpCDS}, {"KoefCDS", AKoefCDS}};
}

TWindowArgs KArgs(const QString& ASpTable, const QString& ACaption, int AInitID, bool AChoose, int AGorod, int ANp,
    db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS)
{
    return {{"SpTable", ASpTable}, {"Caption", ACaption}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"Gorod", AGorod},
        {"Np", ANp}, {"SpCDS", ASpCDS}, {"KoefCDS", AKoefCDS}};
}

TWindowArgs SpReestrArgs(
    const QString& ACaption, int ACurrentID, bool AChoose, bool ACanReestrChoose, bool ACanPodReestrChoose, db::TDataSet* ACDS)
{
    return {{"Caption", ACaption}, {"CurrentID", ACurrentID}, {"ForChoose", AChoose}, {"CanReestrChoose", ACanReestrChoose},
        {"CanPodReestrChoose", ACanPodReestrChoose}, {"ReestrCDS", ACDS}};
}

} // namespace

bool ShowSpr(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner,
    ui::TOrmelDBLookupComboBox* AEditor, int ALevel, int AMasterID, int ANp)
{
    // The start ID comes from the editor's value even when the combo has no dataset; the
    // write-back still needs one and does nothing otherwise.
    return ShowSprWith(
        ASpCDS, ASpTable, ACaption, AChoose, GetLookupComboValueID(AEditor), Into(AOwner, AEditor), ALevel, AMasterID, ANp);
}

bool ShowSprAt(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner, int AInitID)
{
    (void)AOwner;
    // With no editor there is no write-back: the pick stays in SprChoice for the caller. Level,
    // master and Np are passed as -1.
    return ShowSprWith(ASpCDS, ASpTable, ACaption, AChoose, AInitID, {}, -1, -1, -1);
}

bool ShowSprTree(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner,
    ui::TOrmelDBTreeListLookupCombo* AEditor, int ALevel, int AMasterID, int ANp)
{
    return ShowSprWith(
        ASpCDS, ASpTable, ACaption, AChoose, GetPopupEditID(AEditor), Into(AOwner, AEditor), ALevel, AMasterID, ANp);
}

bool ShowSprC3Tree(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor, int AMasterID)
{
    return OpenSpr(QStringLiteral("TSprFrm"), QStringLiteral("C3"),
        C3Args(ASpTable, ACaption, AC3, GetPopupEditID(AEditor), AChoose, AMasterID, ASpCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

bool ShowSprKTree(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor)
{
    return OpenSpr(QStringLiteral("TSprKFrm"), QString(),
        KArgs(ASpTable, ACaption, GetPopupEditID(AEditor), AChoose, -1, -1, ASpCDS, AKoefCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

bool ShowSpReestrTree(db::TDataSet* AReestrCDS, const QString& ACaption, bool AChoose, bool ACanReestrChoose,
    bool ACanPodReestrChoose, QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor, int ACurrentID)
{
    // The start ID comes from the caller, not from the editor, so it may differ from the stored
    // register; the editor serves only for the write-back.
    return OpenSpr(QStringLiteral("TSpReestrFrm"), QString(),
        SpReestrArgs(ACaption, ACurrentID, AChoose, ACanReestrChoose, ACanPodReestrChoose, AReestrCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

int GetPopupEditID(ui::TOrmelDBTreeListLookupCombo* AEditor)
{
    try {
        // Field() is asked for only once a dataset is attached; a missing or null field gives -1,
        // as does a standard exception.
        const db::TField* f = AEditor && AEditor->DataSource() && AEditor->DataSource()->DataSet() ? AEditor->Field() : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

void SetPopupEditSprChoice(QWidget* AOwner, ui::TOrmelDBTreeListLookupCombo* AEditor)
{
    if (AEditor)
        WriteChoice(AOwner, AEditor, AEditor->DataSource(), AEditor->Field());
}

bool ShowSprPlan(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    ui::TOrmelDBLookupComboBox* AEditor, int ALevel, int AMasterID, int ANp, int APlanStruct)
{
    // The editor only supplies the start ID; the empty write-back leaves storing the pick to the
    // caller.
    return OpenSpr(QStringLiteral("TSprFrm"), QString(),
        {{"SpTable", ASpTable}, {"Caption", ACaption}, {"InitID", GetLookupComboValueID(AEditor)}, {"ForChoose", AChoose},
            {"Level", ALevel}, {"MasterID", AMasterID}, {"Np", ANp}, {"PlanStruct", APlanStruct}, {"SpCDS", ASpCDS}},
        ACaption, AChoose, {});
}

bool ShowSprC3(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, const TSprColumn3& AC3, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AMasterID)
{
    // GetLookupComboID gives -1 for a combo without a dataset, whatever value it shows; the
    // write-back is skipped for such a combo too.
    return OpenSpr(QStringLiteral("TSprFrm"), QStringLiteral("C3"),
        C3Args(ASpTable, ACaption, AC3, GetLookupComboID(AEditor), AChoose, AMasterID, ASpCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

bool ShowSprKC3(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AGorod, int ANp)
{
    return OpenSpr(QStringLiteral("TSprKFrm"), QStringLiteral("C3"),
        KC3Args(ASpTable, ACaption, AC3, ALevel, GetLookupComboID(AEditor), AChoose, AGorod, ANp, ASpCDS, AKoefCDS), ACaption,
        AChoose, Into(AOwner, AEditor));
}

void ShowSprKC3View(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, int AInitID)
{
    // View only: no choose mode, nothing written back, and OpenSpr's result dropped, so the caller
    // does not learn of a failure that was shown as a message.
    OpenSpr(QStringLiteral("TSprKFrm"), QStringLiteral("C3"),
        KC3Args(ASpTable, ACaption, AC3, ALevel, AInitID, false, -1, -1, ASpCDS, AKoefCDS), ACaption, false, {});
}

bool ShowSprKC3Lookup(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption,
    const TSprColumn3& AC3, int ALevel, bool AChoose, ui::TOrmelDBLookupComboBox* AEditor, int AGorod, int ANp)
{
    // The counterpart of ShowSprKC3 for a combo that need not have a dataset: the start ID is
    // taken from its value and the pick stays in SprChoice for the caller.
    return OpenSpr(QStringLiteral("TSprKFrm"), QStringLiteral("C3"),
        KC3Args(ASpTable, ACaption, AC3, ALevel, GetLookupComboValueID(AEditor), AChoose, AGorod, ANp, ASpCDS, AKoefCDS),
        ACaption, AChoose, {});
}

bool ShowSprK(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int AGorod, int ANp)
{
    return OpenSpr(QStringLiteral("TSprKFrm"), QString(),
        KArgs(ASpTable, ACaption, GetLookupComboID(AEditor), AChoose, AGorod, ANp, ASpCDS, AKoefCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

bool ShowSprKByID(
    db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, int AID, QWidget* AOwner)
{
    // The cast picks the lookup-combo overload of Into, as a bare nullptr would fit both; a null
    // editor yields an empty write-back.
    return OpenSpr(QStringLiteral("TSprKFrm"), QString(), KArgs(ASpTable, ACaption, AID, false, -1, -1, ASpCDS, AKoefCDS),
        ACaption, false, Into(AOwner, static_cast<ui::TOrmelDBLookupComboBox*>(nullptr)));
}

bool ShowSprKLookup(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& ASpTable, const QString& ACaption, bool AChoose,
    ui::TOrmelDBLookupComboBox* AEditor, int AGorod, int ANp)
{
    return OpenSpr(QStringLiteral("TSprKFrm"), QString(),
        KArgs(ASpTable, ACaption, GetLookupComboValueID(AEditor), AChoose, AGorod, ANp, ASpCDS, AKoefCDS), ACaption, AChoose, {});
}

bool ShowSpReestr(db::TDataSet* AReestrCDS, const QString& ACaption, bool AChoose, bool ACanReestrChoose,
    bool ACanPodReestrChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor, int ACurrentID)
{
    return OpenSpr(QStringLiteral("TSpReestrFrm"), QString(),
        SpReestrArgs(ACaption, ACurrentID, AChoose, ACanReestrChoose, ACanPodReestrChoose, AReestrCDS), ACaption, AChoose,
        Into(AOwner, AEditor));
}

void ShowSpr2K(db::TDataSet* ASpCDS, db::TDataSet* AKoefCDS, const QString& AName, const QString& AField1, const QString& AField2,
    const Variant& AValue1, const Variant& AValue2)
{
    OpenSpr(QStringLiteral("TSpr2kFrm"), QString(),
        {{"Name", AName}, {"Field1", AField1}, {"Field2", AField2}, {"Value1", AValue1}, {"Value2", AValue2}, {"SpCDS", ASpCDS},
            {"KoefCDS", AKoefCDS}},
        AName, false, {});
}

bool ShowSpCom(bool AChoose)
{
    // The answer here is the window's result code, not the choice flag, so OpenSpr's return value
    // is ignored. It starts as false and stays so when the window call throws.
    bool chosen = false;
    OpenSpr(QStringLiteral("TSpComFrm"), QString(), {{"ForChoose", AChoose}}, QString(), AChoose, {}, &chosen);
    return chosen;
}

bool ShowFormulaConstructor(const QString& AForNalog, bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor)
{
    return OpenSpr(QStringLiteral("TFormulaFrm"), QString(),
        {{"ForNalog", AForNalog}, {"ForChoose", AChoose}, {"InitID", GetLookupComboID(AEditor)}},
        QStringLiteral(" Конструктор формул"), AChoose, Into(AOwner, AEditor));
}

bool ShowImportSchemeConstructor(bool AChoose, QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor)
{
    return OpenSpr(QStringLiteral("TFormulaFrm2"), QString(), {{"ForChoose", AChoose}, {"InitID", GetLookupComboID(AEditor)}},
        QStringLiteral(" Конструктор схем импорта"), AChoose, Into(AOwner, AEditor));
}

bool ShowConfigReestrMenu()
{
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TConfigReestrMenuFrm"), {}, &result) && result == 1;
}

void ShowGlobalSettings()
{
    OpenServiceWindow(QStringLiteral("TSettingsFrm"));
    // Read after the settings window returns, so a timeout changed there is picked up; it is
    // passed on only when a SetTimeOut handler is installed.
    const int minutes = ReadAppLockTimeOut();
    if (AppLock().SetTimeOut)
        AppLock().SetTimeOut(minutes);
}

void ShowZkSpEtap()
{
    OpenServiceWindow(QStringLiteral("TzkSpEtapFrm"));
}

bool ConfirmSystemRecordChange(db::TDataSet* ADataSet)
{
    // True means go on. There is no question for a missing or empty dataset, nor while its
    // controls are disabled, so code working through records in that state is not stopped by
    // dialogs.
    if (!ADataSet || IsDataSetEmpty(ADataSet) || ADataSet->ControlsDisabled())
        return true;
    const db::TField* f = ADataSet->FindField(QStringLiteral("CanModify"));
    // Only the value N, in either case, leads to the question; a dataset without the field, or any
    // other text, passes.
    if (!f || f->AsString().toUpper() != QLatin1String("N"))
        return true;
    // Any answer but the first button refuses the change.
    return AskButtons(QStringLiteral("Изменения записи могут привести к неверному функционированию системы!"), 2,
               {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
        == 1;
}

} // namespace ormel::client::services
