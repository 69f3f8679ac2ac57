/*
 * Edits the dated names of a subject and, on leaving, writes the name in force today back into the
 * subject. BeforeOpen finds out which name fields the subject has and its register, and
 * ApplyLayout derives panels, captions and columns from that. New rows start from the subject's
 * present names; a change to one name part is passed with the other two to FillUrFizNames for the
 * current row. SaveExitBtnClick posts that row before ApplyNameOfDay searches the set, so the last
 * edit takes part.
 */
#include "client/details/subjects/UrFizNameHistForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TUrFizNameHistFrm);

namespace {

using Self = TUrFizNameHistFrm;
using namespace forms;

// These two registers have separate name parts; of the two, only persons can have the name panel
// hidden.
constexpr int kPersons = 17, kEntrepreneurs = 18;
// The history rows and the subject use the same field names, so one list serves the columns, the
// prefilling and the copying back.
const char* const kNameParts[] = {"SurName", "FirstName", "Patronymic"};

// The two captions are bound to members because ApplyLayout rewords them for persons; the texts
// here are only the starting ones.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Panel(ORMEL_MEMBER(FIOPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(SurNameDBEdit), "SurName", QStringLiteral("Фамилия")),
                            Field(ORMEL_MEMBER(FirstNameDBEdit), "FirstName", QStringLiteral("Имя")),
                            Field(ORMEL_MEMBER(PatronymicDBEdit), "Patronymic", QStringLiteral("Отчество")),
                        }),
                    Panel(ORMEL_MEMBER(NamePanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(NameDBEdit), "Name", QStringLiteral("Наименование"))
                                .CaptionAs(ORMEL_MEMBER(NameLabel)),
                            Field(ORMEL_MEMBER(FullNameDBEdit), "FullName", QStringLiteral("Полное \r\nнаименование"))
                                .CaptionAs(ORMEL_MEMBER(FullNameLabel)),
                        }),
                }),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Период действия записи: "),
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание"))
                                .OfKind(ui::TValueKind::vkDate),
                        }),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    Custom(ORMEL_MEMBER(DocEdit)),
                }),
        });
    return n;
}

// Two missing values are equal, and a missing one differs from any present one; Compare is reached
// only when both hold something.
bool SameValue(const Variant& A, const Variant& B)
{
    if (A.IsEmptyOrNull() || B.IsEmptyOrNull())
        return A.IsEmptyOrNull() == B.IsEmptyOrNull();
    return Variant::Compare(A, B, false) == 0;
}

} // namespace

// KeyField is the column that ties a row to its subject; its value comes from OwnerKey. Name has
// an editor but no grid column.
const TTimeSlicedDecl& TUrFizNameHistFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("NameHist"),
        .CurrentName = "Tek_UrFizNameHistFrm",
        .DataSetName = "UrFizNameHistCDS",
        .Generator = QStringLiteral("UrFizNameHist"),
        .Table = QStringLiteral("UrFizNameHist"),
        .Caption = QStringLiteral("История наименований"),
        .AddCaption = QStringLiteral("Добавить"),
        .DelCaption = QStringLiteral("Удалить"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы наименований для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("История наименований"),
            .Columns = {{"SurName", QStringLiteral("Фамилия"), 16}, {"FirstName", QStringLiteral("Имя"), 14},
                {"Patronymic", QStringLiteral("Отчество"), 16}, {"FullName", QStringLiteral("Полное наименование"), 40},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}},
        .KeyField = QStringLiteral("UrFiz_ID")};
    return d;
}

// The layout has to be built before editors are wired and the name panel is measured.
// HideSpFizNameFields is read once here and used by each later ApplyLayout.
TUrFizNameHistFrm::TUrFizNameHistFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("UrFizNameHistFrm"));
    setWindowTitle(Decl().Caption);
    BuildRows(RowLayout());
    HideSpFizNameFields
        = services::ReadConstValue(QStringLiteral("HideSpFizNameFields"), QStringLiteral("N"), true) == QLatin1String("Y");
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // Each handler captures its own editor, so NamePartValidate can tell which part the incoming
    // value belongs to. The validity flag is not touched, so no part is refused here.
    for (ui::TOrmelDataEditor* e : {SurNameDBEdit, FirstNameDBEdit, PatronymicDBEdit})
        e->OnValidate = [this, e](QObject*, Variant& AValue, QString&, bool&) { NamePartValidate(e, AValue); };
    // At least 360 pixels: a size hint of 300 gives 360, one of 420 stays 420.
    DefNamePanelWidth = std::max(NamePanel->sizeHint().width(), 360);
    EditMemoOnDoubleClick(*FullNameDBEdit, QStringLiteral("Полное наименование"));
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
}

Variant TUrFizNameHistFrm::OwnerKey() const
{
    return CDS ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
}

// FReestr must be set before ApplyLayout, which reads it. All three parts have to exist in the
// subject; if even one is missing, the parts are neither prefilled nor copied back.
void TUrFizNameHistFrm::BeforeOpen()
{
    IsUsesFIOFields = CDS && CDS->FindField(QStringLiteral("SurName")) && CDS->FindField(QStringLiteral("FirstName"))
        && CDS->FindField(QStringLiteral("Patronymic"));
    FReestr = services::GetDataSetReestrID(CDS, 0);
    ApplyLayout();
}

// Register 17 shows both panels, or the parts alone when HideSpFizNameFields is set; register 18
// shows both regardless of that constant; any other register shows only the name panel. At least
// one panel is therefore visible in every case.
void TUrFizNameHistFrm::ApplyLayout()
{
    const bool person = FReestr == kPersons;
    const bool parts = FReestr == kPersons || FReestr == kEntrepreneurs;
    const bool names = !(person && HideSpFizNameFields);
    FIOPanel->setVisible(parts);
    NamePanel->setVisible(names);
    // side by side the name keeps its width at the right and the parts take the rest; alone a panel fills the row
    if (parts && names)
        NamePanel->setFixedWidth(DefNamePanelWidth);
    else {
        // A fixed width sets both the minimum and the maximum, so both are released; otherwise a
        // panel left alone would keep the width from an earlier side-by-side layout.
        NamePanel->setMinimumWidth(0);
        NamePanel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    NameLabel->setText(person ? QStringLiteral("ФИО кратко") : QStringLiteral("Наименование"));
    FullNameLabel->setText(person ? QStringLiteral("ФИО\r\nполностью") : QStringLiteral("Полное\r\nнаименование"));
    // Panels can be arranged without open rows; the column part below needs the fields of the open
    // set.
    if (!CDS_ || !CDS_->Active())
        return;
    // A column absent from the grid is skipped, and an empty caption leaves the present one.
    auto column = [this](const char* AField, bool AOn, const QString& ACaption = QString()) {
        const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
        if (c < 0)
            return;
        ui::SetColumnAvailable(*Grid, c, AOn, AOn);
        if (ACaption.isEmpty())
            return;
        CDS_->FieldByName(QString::fromLatin1(AField)).SetDisplayLabel(ACaption);
        // The label is changed on the field, behind the model's back, so the header has to be told
        // to read it again.
        emit Grid->Model().headerDataChanged(Qt::Horizontal, c, c);
    };
    for (const char* f : kNameParts)
        column(f, parts);
    column("FullName", names, person ? QStringLiteral("ФИО полностью") : QStringLiteral("Полное наименование"));
}

// Writes directly, so the row must already be in insert or edit state. Without a subject row the
// new row stays blank.
void TUrFizNameHistFrm::FillNewRow(bool)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    CDS_->FieldByName(QStringLiteral("Name")).SetValue(CDS->FieldByName(QStringLiteral("Name")).Value());
    CDS_->FieldByName(QStringLiteral("FullName")).SetValue(CDS->FieldByName(QStringLiteral("FullName")).Value());
    if (IsUsesFIOFields)
        for (const char* f : kNameParts)
            CDS_->FieldByName(QString::fromLatin1(f)).SetValue(CDS->FieldByName(QString::fromLatin1(f)).Value());
}

QString TUrFizNameHistFrm::FirstEditor() const
{
    // Asks relative to this window, because plain isVisible is false for every child until the
    // window itself is on screen.
    return FIOPanel->isVisibleTo(this) ? QStringLiteral("SurNameDBEdit") : QStringLiteral("NameDBEdit");
}

void TUrFizNameHistFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e :
        {SurNameDBEdit, FirstNameDBEdit, PatronymicDBEdit, NameDBEdit, FullNameDBEdit, PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
}

// Runs while the value is still being validated, so the changed part comes from AValue and not
// from its editor. If the editors hold A, B and C and D is entered in the first, D, B and C are
// passed on. Missing parts go as empty strings.
void TUrFizNameHistFrm::NamePartValidate(ui::TOrmelDataEditor* AEditor, const Variant& AValue)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // the new value of the editor being left, what the other two hold now
    auto part = [&](ui::TOrmelDataEditor* e) {
        if (e == AEditor)
            return AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
        const Variant v = e->EditValue();
        return v.IsEmptyOrNull() ? QString() : v.AsString();
    };
    if (!InEdit(CDS_))
        CDS_->Edit();
    services::FillUrFizNames(part(SurNameDBEdit), part(FirstNameDBEdit), part(PatronymicDBEdit), CDS_, FReestr);
}

// The first row whose period holds the day decides, and later ones are not looked at. With periods
// 44000 to 44999 and 45000 to open, day 45100 skips the first row and takes the second. True means
// that such a row was found, even if the subject already had its values; on false the subject is
// untouched. ADay is used as given, so the caller passes a whole day.
bool TUrFizNameHistFrm::ApplyNameOfDay(db::TDataSet& ARows, db::TDataSet& ASubject, double ADay, bool AWithParts)
{
    if (!ARows.Active() || ARows.IsEmpty())
        return false;
    services::TDataSetWalk walk(&ARows);
    const Variant day {TDateTime(ADay)};
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        if (!DateInPeriod(
                day, ARows.FieldByName(QStringLiteral("BegDat")).Value(), ARows.FieldByName(QStringLiteral("EndDat")).Value()))
            continue;
        std::vector<QString> fields {QStringLiteral("Name"), QStringLiteral("FullName")};
        if (AWithParts)
            for (const char* f : kNameParts)
                fields.push_back(QString::fromLatin1(f));
        for (const QString& f : fields) {
            db::TField* target = ASubject.FindField(f);
            const Variant v = ARows.FieldByName(f).Value();
            // Fields the subject lacks and equal values are passed over, so the subject enters
            // edit state only for a real difference.
            if (!target || SameValue(target->Value(), v))
                continue;
            if (!InEdit(&ASubject))
                ASubject.Edit();
            // A missing value in the row clears the subject's field rather than leaving the older
            // name part in place.
            target->SetValue(v.IsEmptyOrNull() ? Variant::Null() : v);
        }
        return true;
    }
    return false;
}

void TUrFizNameHistFrm::SaveExitBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post(); // a refused row keeps the window open
    // The copy is skipped in view mode and without a subject row. The time is cut off today's
    // date, and IsUsesFIOFields decides whether the name parts go along.
    if (!ViewMode() && CDS && CDS->Active() && !CDS->IsEmpty())
        ApplyNameOfDay(*CDS_, *CDS, std::floor(TDateTime::Today().Value()), IsUsesFIOFields);
    accept();
}

} // namespace ormel::client::details
