/*
 * Edits the identity documents of a subject, each valid for a period, and on saving carries the
 * one valid today into the subject's own row. SaveExitBtnClick posts the edited row first, then
 * checks uniqueness if a constant asks for it, and last calls CopyCurrentPasp, which compares
 * field by field and writes only differences. The directory of issuing bodies feeds the completion
 * of the name editor and supplies the code that goes with a name; without it the form still works
 * on typed text.
 */
#include "client/details/subjects/PaspForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <cmath>
#include <iterator>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_PaspFrm);

namespace {

using Self = T_PaspFrm;
using namespace forms;

// Must exist under the same names in the document rows; a name the subject lacks is skipped. The
// note, Prim, is not among them, so editing a note alone does not alter the subject.
const char* const kDocFields[] = {"SpPaspType_ID", "PaspSer", "PaspNum", "PaspDat", "PaspOrg", "PaspOrgCode"};

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Тип удостоверения"),
                {
                    Field(ORMEL_MEMBER(PaspTypeDBLEdit), "SpPaspType_ID").List("SpPaspTypeCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(PaspTypeBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Серия"),
                {
                    Field(ORMEL_MEMBER(PaspSerDBEdit), "PaspSer"),
                    Field(ORMEL_MEMBER(PaspNumDBEdit), "PaspNum", QStringLiteral("Номер")),
                    Field(ORMEL_MEMBER(PaspDatDBEdit), "PaspDat", QStringLiteral("Дата выдачи")).OfKind(ui::TValueKind::vkDate),
                }),
            Row(QStringLiteral("Кем выдано"),
                {
                    Field(ORMEL_MEMBER(PaspOrgDBEdit), "PaspOrg").WithStretch(1),
                    Field(ORMEL_MEMBER(PaspOrgCodeDBEdit), "PaspOrgCode", QStringLiteral("Код")),
                    Button(ORMEL_MEMBER(PaspOrgBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Row(QStringLiteral("Период действия записи: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

// Opens the directory on first need. Callers must expect null and do without the completion, the
// code lookup or the choice.
db::TDataSet* OrgBook()
{
    try {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpPaspOrgCDS"));
        if (!book.Active())
            book.Open();
        return &book;
    } catch (const std::exception&) {
        return nullptr; // no book: the body is typed as text
    }
}

// Null and empty count as equal, and an equal value returns before Edit, so the dataset is not put
// into edit without a real difference. AChanged is only ever set to true, which lets one flag
// collect the result over several calls.
void SetIfDiffers(db::TDataSet& ADataSet, const QString& AField, const Variant& AValue, bool& AChanged)
{
    db::TField* f = ADataSet.FindField(AField);
    if (!f)
        return;
    const Variant old = f->Value();
    const bool same = (old.IsEmptyOrNull() && AValue.IsEmptyOrNull())
        || (!old.IsEmptyOrNull() && !AValue.IsEmptyOrNull() && Variant::Compare(old, AValue, false) == 0);
    if (same)
        return;
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
    // An empty Variant is stored as Null, so a cleared field has a single form.
    f->SetValue(AValue.IsEmptyOrNull() ? Variant::Null() : AValue);
    AChanged = true;
}

} // namespace

// Takes the first row in dataset order whose period contains ADay. If there is none, the values
// stay empty and the subject's document fields are cleared along with its text. The subject may be
// left in edit state, as nothing is posted here; the result tells whether anything was written.
bool CopyCurrentPasp(db::TDataSet& APasp, db::TDataSet& ASubject, double ADay)
{
    Variant values[std::size(kDocFields)];
    QString text;
    if (APasp.Active()) {
        services::TDataSetWalk walk(&APasp);
        const Variant day {TDateTime(ADay)};
        for (APasp.First(); !APasp.Eof(); APasp.Next())
            if (DateInPeriod(day, APasp.FieldByName(QStringLiteral("BegDat")).Value(),
                    APasp.FieldByName(QStringLiteral("EndDat")).Value())) {
                for (size_t i = 0; i < std::size(kDocFields); ++i)
                    values[i] = APasp.FieldByName(QString::fromLatin1(kDocFields[i])).Value();
                // Builds the text from the current row, so it has to be called before the walk
                // moves on or ends.
                services::GetPaspStr(&APasp, text);
                break;
            }
    }
    bool changed = false;
    for (size_t i = 0; i < std::size(kDocFields); ++i)
        SetIfDiffers(ASubject, QString::fromLatin1(kDocFields[i]), values[i], changed);
    // the list's text of a stored document is written by the server in its own words: it is replaced only
    // when the document itself changed
    db::TField* pasp = ASubject.FindField(QStringLiteral("Pasp"));
    // The flag must already cover all document fields at this point. If a new number was copied,
    // the text is rebuilt; if the fields are equal and just the wording differs, the stored text
    // stays.
    if (pasp && changed && pasp->AsString() != text) {
        if (ASubject.State() != db::dsEdit && ASubject.State() != db::dsInsert)
            ASubject.Edit();
        pasp->SetAsString(text);
        changed = true;
    }
    return changed;
}

// One declaration serves all instances. Unlike the family form it sets no KindField.
const TTimeSlicedDecl& T_PaspFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Pasp"),
        .CurrentName = "Tek_PaspFrm",
        .DataSetName = "PaspCDS",
        .Generator = QStringLiteral("Pasp"),
        .Table = QStringLiteral("Pasp"),
        .Caption = QStringLiteral("Удостоверение личности"),
        .AddCaption = QStringLiteral("Добавить"),
        .DelCaption = QStringLiteral("Удалить"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы наименований для данного объекта!\r"),
        .Grid = {.StorageName = QStringLiteral("Удостоверение личности"),
            .Columns = {{"PaspType", QStringLiteral("Тип удостоверения"), 20}, {"PaspSer", QStringLiteral("Серия"), 8},
                {"PaspNum", QStringLiteral("Номер"), 10}, {"PaspDat", QStringLiteral("Дата выдачи"), 10},
                {"PaspOrg", QStringLiteral("Кем выдано"), 30}, {"Prim", QStringLiteral("Примечание"), 20},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

T_PaspFrm::T_PaspFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_PaspFrm"));
    BuildRows(RowLayout());
    // Needs PaspOrgDBEdit, so it comes after BuildRows.
    FillOrgList();
    // editingFinished comes on Enter or when the focus leaves, so the code is looked up once for a
    // finished name and not at each keystroke.
    if (auto* line = qobject_cast<QLineEdit*>(PaspOrgDBEdit->InnerWidget()))
        QObject::connect(line, &QLineEdit::editingFinished, this, [this] { PaspOrgChanged(); });
    QObject::connect(PaspOrgBtn, &QPushButton::clicked, this, [this] { ChooseOrgBtnClick(); });
    QObject::connect(PaspTypeBtn, &QPushButton::clicked, this, [this] { ChooseTypeBtnClick(); });
}

// Called at construction and again after a choice from the directory, whose entries may have
// changed meanwhile. Without the directory, or if the editor's inner widget is no QLineEdit, there
// is simply no completion.
void T_PaspFrm::FillOrgList()
{
    db::TDataSet* book = OrgBook();
    if (!book)
        return;
    QStringList names;
    {
        services::TDataSetWalk walk(book);
        for (book->First(); !book->Eof(); book->Next())
            names << book->FieldByName(QStringLiteral("Name")).AsString();
    }
    auto* line = qobject_cast<QLineEdit*>(PaspOrgDBEdit->InnerWidget());
    if (!line)
        return;
    // The line edit is the parent, and QLineEdit deletes a completer it owns when another is set,
    // so repeated calls do not pile them up.
    auto* completer = new QCompleter(names, line);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // A fragment from the middle of a long name is enough to find it, in either case of letters.
    completer->setFilterMode(Qt::MatchContains);
    line->setCompleter(completer);
}

void T_PaspFrm::AfterOpen()
{
    setWindowTitle(Decl().Caption);
}

// The type is preset only for the first document of the subject; a later row is left as it was.
void T_PaspFrm::FillNewRow(bool AWasEmpty)
{
    if (AWasEmpty)
        CDS_->FieldByName(QStringLiteral("SpPaspType_ID")).SetAsInteger(2);
}

// The enabled state of the two buttons is also what ChooseOrgBtnClick and ChooseTypeBtnClick test
// before acting.
void T_PaspFrm::ApplyEditable(bool ARowEditable, bool)
{
    // The elements of a braced list must share one type, hence the cast of the combo box to the
    // base editor.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(PaspTypeDBLEdit), PaspSerDBEdit, PaspNumDBEdit,
             PaspDatDBEdit, PaspOrgDBEdit, PaspOrgCodeDBEdit, PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    PaspTypeBtn->setEnabled(ARowEditable);
    PaspOrgBtn->setEnabled(ARowEditable);
}

// Fills in the code for a name that the directory knows. An unknown or empty name leaves the
// present code as it is, so a code typed by hand for a body outside the directory survives.
void T_PaspFrm::PaspOrgChanged()
{
    // A row already in edit may go on; otherwise the form must be writable and have a row, because
    // Edit is called further down.
    if (!InEdit(CDS_) && (ViewMode() || !CDS_ || CDS_->IsEmpty()))
        return;
    db::TDataSet* book = OrgBook();
    if (!book)
        return;
    const QString text = CDS_->FieldByName(QStringLiteral("PaspOrg")).AsString();
    if (text.isEmpty())
        return;
    const Variant code = book->Lookup(QStringLiteral("Name"), Variant(text), QStringLiteral("Code"));
    if (code.IsEmptyOrNull())
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("PaspOrgCode")).SetValue(code);
}

void T_PaspFrm::ChooseOrgBtnClick()
{
    db::TDataSet* book = OrgBook();
    if (!book || !PaspOrgBtn->isEnabled())
        return;
    // Clears a choice left by another window, since SprChoice is shared.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            book, QStringLiteral("SpPaspOrg"), QStringLiteral("Справочник организаций, выдавших документ"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    const Variant id {int32_t(services::SprChoice().ID)};
    // Name and code are both looked up by the chosen ID, so they come from the same entry even if
    // names repeat in the directory.
    CDS_->FieldByName(QStringLiteral("PaspOrg")).SetValue(book->Lookup(QStringLiteral("ID"), id, QStringLiteral("Name")));
    CDS_->FieldByName(QStringLiteral("PaspOrgCode")).SetValue(book->Lookup(QStringLiteral("ID"), id, QStringLiteral("Code")));
    FocusEditor(QStringLiteral("PaspOrgDBEdit"));
    FillOrgList();
}

// Here the editor itself is handed to ShowSpr and no choice is read back, unlike
// ChooseOrgBtnClick, which fills two fields on its own.
void T_PaspFrm::ChooseTypeBtnClick()
{
    if (!PaspTypeBtn->isEnabled())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpPaspTypeCDS"));
    services::ShowSpr(&book, QStringLiteral("SpPaspType"), QStringLiteral("Классификатор типов удостоверений личности"), true,
        this, PaspTypeDBLEdit);
}

// Posting comes first so that the uniqueness check and the copy work on the finished row. A failed
// uniqueness check returns before the subject is touched, and the window stays open.
void T_PaspFrm::SaveExitBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post(); // a refused row keeps the window open
    // The check runs only if the constant reads "Y"; its default is "N".
    if (services::ReadConstValue(QStringLiteral("CheckPaspUnique"), QStringLiteral("N"), true) == QLatin1String("Y")
        && !services::CheckPaspUnique(CDS_))
        return;
    // In view mode or without a subject row the window just closes. The day is cut to a whole
    // number, so no time of day enters the period comparison.
    if (!ViewMode() && CDS && CDS->Active() && !CDS->IsEmpty())
        CopyCurrentPasp(*CDS_, *CDS, std::floor(TDateTime::Today().Value()));
    accept();
}

} // namespace ormel::client::details
