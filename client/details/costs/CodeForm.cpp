/*
 * Edits the codes of one record as rows that each carry a code, a value, a note, a document and a
 * period. The constructor hands a static declaration to the base form, builds the editors from a
 * layout and wires their checks. CDS supplies the record's own fields and CDS_ the row being
 * edited, and several checks need both. Code and value are judged as a pair, so changing either
 * one repeats the uniqueness test. The code list is narrowed while its editor or the reference
 * book is in use, and each narrowing is paired with a clearing.
 */
#include "client/details/costs/CodeForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_CodeFrm);

namespace {

using Self = T_CodeFrm;
using namespace forms;

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Наименование"),
                {
                    Field(ORMEL_MEMBER(CodeDBLEdit), "SpCode_ID").List("SpCodeCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(actSpCode), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(valDbEdit), "Val", QStringLiteral("Значение")),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Custom(ORMEL_MEMBER(DocEdit)),
            Row(QStringLiteral("Период действия записи: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

const QString kOGRNTaken = QStringLiteral("Данный ОГРН (ОГРНИП) в базе уже зарегистрирован.");

} // namespace

// Upper-cases the name so that callers can compare it with upper-case literals: a stored "ogrn"
// comes back as "OGRN". Code 0 or an empty name gives an empty string, which matches none of the
// special codes.
QString CodeWorkName(int ACodeID)
{
    if (ACodeID == 0)
        return {};
    const Variant v = services::SprValue(QStringLiteral("SpCode"), ACodeID, QStringLiteral("WorkName"));
    return v.IsEmptyOrNull() ? QString() : v.AsString().toUpper();
}

bool CodeNeedsAdmRight(const QString& AWorkName)
{
    return AWorkName.toUpper() == QLatin1String("CODEUCHASGISGMP");
}

// Static because the constructor passes it to the base class before this object's own members
// exist.
const TTimeSlicedDecl& T_CodeFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Code"),
        .CurrentName = "Tek_CodeFrm",
        .DataSetName = "CodeCDS_",
        .Generator = QStringLiteral("Code"),
        .Table = QStringLiteral("Code"),
        .KindField = QStringLiteral("SpCode_ID"),
        .Caption = QStringLiteral("Классификационные коды объекта учета"),
        .AddCaption = QStringLiteral("Добавить показатель"),
        .DelCaption = QStringLiteral("Удалить показатель"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы классификационных кодов для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Классификационные коды объекта учета"),
            .Columns = {{"Code", QStringLiteral("Наименование показателя (кода)"), 30}, {"Val", QStringLiteral("Значение"), 20},
                {"BegDat", QStringLiteral("Дата начала"), 10}, {"EndDat", QStringLiteral("Дата окончания"), 10},
                {"NDoc", QStringLiteral("Номер документа"), 12}, {"DDoc", QStringLiteral("Дата документа"), 10}}}};
    return d;
}

T_CodeFrm::T_CodeFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_CodeFrm"));
    // Has to come first: it creates the editors whose pointers the lines below dereference.
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    CodeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = CodeDBLEditPropertiesValidate(AValue, AError);
    };
    valDbEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = valDbEditPropertiesValidate(AValue, AError);
    };
    QObject::connect(actSpCode, &QPushButton::clicked, this, [this] { actSpCodeExecute(); });
    // The signal covers the whole application, so the handler compares both ends of the move.
    // Focus passing between the code editor and its inner widgets counts as staying inside and
    // changes nothing; either end may be null, which counts as outside.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        auto within = [this](const QWidget* w) { return w && (w == CodeDBLEdit || CodeDBLEdit->isAncestorOf(w)); };
        // the list narrowed to the record's kind of object while its editor has the focus
        if (within(ANew) && !within(AOld))
            CodeDBLEditPropertiesInitPopup();
        else if (within(AOld) && !within(ANew))
            CodeDBLEditExit();
    });
}

T_CodeFrm::~T_CodeFrm()
{
    // Base destructors delete the child widgets, which can move the focus. Without this the
    // handler could still run then, after this class's part of the object is gone.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void T_CodeFrm::AfterOpen()
{
    UpdateUroven();
    actSpCode->setEnabled(ForSp_ID == 0);
}

void T_CodeFrm::UpdateUroven()
{
    // Reset first, so a closed or empty record, or one lacking the field, leaves 0 and not the
    // kind of an earlier record.
    Uroven = 0;
    if (CDS && CDS->Active() && !CDS->IsEmpty() && CDS->FindField(QStringLiteral("SpReestr_ID")))
        Uroven = services::GetReestrObjKindByID(IntOf(CDS, QStringLiteral("SpReestr_ID")));
}

void T_CodeFrm::CodeDBLEditPropertiesInitPopup()
{
    // Recomputed at each use, since the record's kind may have changed since the form was opened.
    UpdateUroven();
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(CodeDBLEdit, CDS, FReestr, Uroven, QString());
}

void T_CodeFrm::CodeDBLEditPropertiesCloseUp()
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(CodeDBLEdit);
}

void T_CodeFrm::CodeDBLEditExit()
{
    CodeDBLEditPropertiesCloseUp();
}

bool T_CodeFrm::CodeDBLEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    // An empty code passes before any conversion to a number, so clearing the editor is not
    // refused.
    if (AValue.IsEmptyOrNull())
        return true;
    const int code = AValue.AsInteger();
    if (!KindAllowed(code, true) || (CodeNeedsAdmRight(CodeWorkName(code)) && !services::CheckAdmOperRight(100, true))) {
        AError = QStringLiteral("У Вас нет прав на выполненение операции.");
        return false;
    }
    // The new code is tested against the value already in the row: a number typed under an
    // ordinary code meets the uniqueness test once the code is switched to OGRN.
    if (!CheckCodeValue(code, CDS_->FieldByName(QStringLiteral("Val")).Value())) {
        AError = kOGRNTaken;
        return false;
    }
    return true;
}

// Mirror of the code check: the code comes from the row, but the value comes from the argument, as
// the field may still hold the old one.
bool T_CodeFrm::valDbEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    if (CheckCodeValue(IntOf(CDS_, QStringLiteral("SpCode_ID")), AValue))
        return true;
    AError = kOGRNTaken;
    return false;
}

void T_CodeFrm::actSpCodeExecute()
{
    // When the row cannot be changed the book still opens, but only for viewing.
    const bool choose = !ViewMode() && !CodeDBLEdit->ReadOnly() && CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // the book offers what the editor's list offers: the indicators of the record's kind of object
    CodeDBLEditPropertiesInitPopup();
    // The choice record is shared, so a mark left by an earlier dialog would otherwise pass for a
    // selection made now.
    services::SprChoice().Choose = false;
    const bool shown = services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpCodeCDS")), QStringLiteral("SpCode"),
        QStringLiteral("Справочник наименований показателей (кодов)"), choose, this, nullptr);
    CodeDBLEditPropertiesCloseUp();
    if (!shown || !choose || !services::SprChoice().Choose)
        return;
    QString error;
    const Variant code(int32_t(services::SprChoice().ID));
    // Writing to the field directly does not go through the editor's validation, so the same check
    // is called by hand and a refusal leaves the row untouched.
    if (!CodeDBLEditPropertiesValidate(code, error)) {
        if (!error.isEmpty())
            ui::ShowErrorMsg(error);
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpCode_ID")).SetValue(code);
}

// Only OGRN and OGRNIP codes are looked up; a value under another code is accepted without a
// query.
bool T_CodeFrm::CheckCodeValue(int ACodeID, const Variant& AValue)
{
    const QString work = CodeWorkName(ACodeID);
    if (work != QLatin1String("OGRN") && work != QLatin1String("OGRNIP"))
        return true;
    // a record without a base of its own is compared within the user's
    int base = IntOf(CDS, QStringLiteral("SpBase_ID"));
    if (base == 0 && services::HasServices())
        base = services::Services().UserBaseID;
    return services::CheckOGRNUnique(IntOf(CDS, QStringLiteral("ID")), base, AValue, true);
}

bool T_CodeFrm::CalcDatesForCode(int ACodeID, TDateTime& OutBD, TDateTime& OutED)
{
    CalcDatesForNewValue(ACodeID, OutBD, OutED);
    // One bound is enough: a start of 45000 with an end of 0 is still a proposed period, while two
    // zeros mean none.
    return OutBD.Value() != 0 || OutED.Value() != 0;
}

bool T_CodeFrm::RowAllowed() const
{
    // The right is asked for only when the row's code needs it; a row with code 0 has no working
    // name and is allowed.
    return !CodeNeedsAdmRight(CodeWorkName(IntOf(CDS_, QStringLiteral("SpCode_ID")))) || services::CheckAdmOperRight(100, false);
}

void T_CodeFrm::FillNewRow(bool)
{
    // With a fixed code the editor is locked and the book button disabled, so the user could not
    // enter it; the new row must receive it here.
    if (ForSp_ID != 0)
        CDS_->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(ForSp_ID);
}

// A fixed code keeps its editor and button locked even in an editable row: with ForSp_ID 5 the
// value, note and dates can be changed, but the code cannot.
void T_CodeFrm::ApplyEditable(bool ARowEditable, bool)
{
    actSpCode->setEnabled(ARowEditable && ForSp_ID == 0);
    CodeDBLEdit->SetReadOnly(!ARowEditable || ForSp_ID != 0);
    for (ui::TOrmelDataEditor* e : {valDbEdit, PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
}

} // namespace ormel::client::details
