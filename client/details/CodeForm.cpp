/*
 * Edits the classification codes of a record as rows with a period. Decl() tells the base class
 * TTimeSlicedForm which table, kind field and grid to use; the constructor builds the editors and
 * installs their validators. The kind editor tests rights and then the value, the value editor
 * tests the value alone, and both share CheckCodeValue with the card's quick entry. Two data sets
 * are involved: CDS_ holds the code rows, while CDS is the card's record, whose ID and base go
 * into the uniqueness check.
 */
#include "client/details/CodeForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Adm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_CodeFrm);

namespace {

using Self = T_CodeFrm;
using namespace forms;

const TNode& RowLayout()
{
    // Built at the first call and shared by all forms of this type, so nothing that belongs to one
    // form may be kept in it.
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(CodeDBLEdit), "SpCode_ID", QStringLiteral("Наименование")).List("SpCodeCDS"),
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

// Upper case lets callers compare without regard to case. A code of 0 or one without a work name
// gives an empty string, which matches none of the special names, so no special rule applies to
// it.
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

const TTimeSlicedDecl& T_CodeFrm::Decl()
{
    // The alias "Code" and the source "CodeCDS_" are also passed by the card's quick entry to
    // reach the same rows; change them in both places.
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
    BuildRows(RowLayout());
    // The layout names no field for this editor, so its caption, source and field are set by hand,
    // after BuildRows.
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    CodeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull())
            return;
        const int code = AValue.AsInteger();
        // Rights come first, so a user without them gets that message and the number is not looked
        // up.
        if (!KindAllowed(code, true) || (CodeNeedsAdmRight(CodeWorkName(code)) && !services::CheckAdmOperRight(100, true))) {
            AValid = false;
            AError = QStringLiteral("У Вас нет прав на выполненение операции.");
            return;
        }
        // The value already typed is tested again, because a number that was fine under one kind
        // may be taken once the kind becomes OGRN.
        if (!CheckCodeValue(code, CDS_->FieldByName(QStringLiteral("Val")).Value())) {
            AValid = false;
            AError = kOGRNTaken;
        }
    };
    valDbEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // While no kind is chosen the code is 0 and any value passes; the kind editor's validator
        // makes up for it later.
        if (!CheckCodeValue(IntOf(CDS_, QStringLiteral("SpCode_ID")), AValue)) {
            AValid = false;
            AError = kOGRNTaken;
        }
    };
}

bool T_CodeFrm::CheckCodeValue(int ACodeID, const Variant& AValue)
{
    const QString work = CodeWorkName(ACodeID);
    // Only these two kinds must be unique; for the others true is returned without a search.
    if (work != QLatin1String("OGRN") && work != QLatin1String("OGRNIP"))
        return true;
    // a record without a base of its own is compared within the user's
    int base = IntOf(CDS, QStringLiteral("SpBase_ID"));
    if (base == 0 && services::HasServices())
        base = services::Services().UserBaseID;
    return services::CheckOGRNUnique(IntOf(CDS, QStringLiteral("ID")), base, AValue, true);
}

// True when at least one end was proposed: a start with an end of 0 is enough.
bool T_CodeFrm::CalcDatesForCode(int ACodeID, TDateTime& OutBD, TDateTime& OutED)
{
    CalcDatesForNewValue(ACodeID, OutBD, OutED);
    return OutBD.Value() != 0 || OutED.Value() != 0;
}

bool T_CodeFrm::RowAllowed() const
{
    // The right is asked for only on rows of the one kind that needs it, as the first test ends
    // the expression for the rest.
    return !CodeNeedsAdmRight(CodeWorkName(IntOf(CDS_, QStringLiteral("SpCode_ID")))) || services::CheckAdmOperRight(100, false);
}

void T_CodeFrm::FillNewRow(bool)
{
    // A ForSp_ID of 0 means a form for all kinds, where the user picks one. Otherwise the new row
    // gets the kind here, which quick entry relies on.
    if (ForSp_ID != 0)
        CDS_->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(ForSp_ID);
}

void T_CodeFrm::ApplyEditable(bool ARowEditable, bool)
{
    // In a form limited to one kind the kind stays locked even on an editable row, so a row cannot
    // be moved to another kind there.
    CodeDBLEdit->SetReadOnly(!ARowEditable || ForSp_ID != 0);
    for (ui::TOrmelDataEditor* e : {valDbEdit, PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
}

} // namespace ormel::client::details
