/*
 * Edits the classification rows of a card in two guises, the ordinary classification and the
 * stages of emergency housing, told apart by the alias. IsEmergencySystem then steers the rights
 * table, the server parameter, the captions and the categories offered. A typed category or
 * element is first validated and marked; once the value is in the field, leaving the editor or a
 * queued call applies the consequences, namely a matching element or category and a proposed
 * period. The periods are worked out in BeforeAdd, ahead of the new row. With ForSp_ID set, the
 * form works on that one category.
 */
#include "client/details/costs/ClassificationForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_ClassificationFrm);

namespace {

using Self = T_ClassificationFrm;
using namespace forms;

// The two document editors are custom nodes without fields here, so the constructor binds them.
// The element's caption is bound to a label because the stages page renames it.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Категория"),
                {
                    Field(ORMEL_MEMBER(ClassificationCategoryDBLEdit), "SpClassificationCategory_ID")
                        .List("SpClassificationCategoryCDS")
                        .WithStretch(1),
                    Button(ORMEL_MEMBER(CategoryBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Элемент"),
                {
                    Field(ORMEL_MEMBER(ClassificationDBLEdit), "SpClassification_ID").List("SpClassificationCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(ClassificationBtn), QStringLiteral("..."))
                        .WithHint(QStringLiteral("Выбрать из справочника")),
                })
                .CaptionAs(ORMEL_MEMBER(ClassificationLabel)),
            Custom(ORMEL_MEMBER(DocEdit)),
            Custom(ORMEL_MEMBER(DocOutEdit)),
            Row(QStringLiteral("Описание"),
                {
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim").WithStretch(1),
                    Button(ORMEL_MEMBER(actOpenSpDescript), QStringLiteral("...")).WithHint(QStringLiteral("Шаблоны значения")),
                }),
            Row(QStringLiteral("Период:    с"),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

// A zero category, an unknown one and a null value all come back as an empty string, so a
// comparison with "Y" treats them as no.
QString CategoryText(int ACategoryID, const char* AField)
{
    if (ACategoryID == 0)
        return {};
    const Variant v = services::SprValue(QStringLiteral("SpClassificationCategory"), ACategoryID, QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

bool EmergencyCategory(int ACategoryID)
{
    return CategoryText(ACategoryID, "IsEmergencySystem") == QLatin1String("Y");
}

// An emergency-housing category not deleted.
bool HasEmergencyCategory()
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCategoryCDS"));
    services::TDataSetWalk walk(&book, true);
    for (book.First(); !book.Eof(); book.Next())
        if (services::FieldStr(&book, QStringLiteral("IsEmergencySystem")) == QLatin1String("Y")
            && services::FieldStr(&book, QStringLiteral("IsDel")) != QLatin1String("Y"))
            return true;
    return false;
}

// The registers whose cards keep emergency-housing stages.
bool EmergencyRegister(int AReestr)
{
    // For another register the stages page is not offered, see CheckFormAvailable.
    for (int r : {1, 2, 21, 61, 71})
        if (r == AReestr)
            return true;
    return false;
}

// An equal value returns before Edit is called. This matters because the follow-up steps may run
// more than once for one choice, and a repeat must not mark the row as changed.
void SetFieldIfDiffers(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    if (f.Value() == AValue)
        return;
    if (!InEdit(ADataSet))
        ADataSet->Edit();
    f.SetValue(AValue);
}

} // namespace

// Lists the IDs of the category's elements that are not marked deleted, in the order of the book.
// ApplyCategoryChange relies on a list of exactly one to fill the element in, and
// UpdateClassificationVisible on an empty one to hide its editor.
std::vector<int> CategoryElements(int ACategoryID)
{
    std::vector<int> ids;
    if (ACategoryID == 0)
        return ids;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCDS"));
    services::TDataSetWalk walk(&book, true);
    for (book.First(); !book.Eof(); book.Next())
        if (IntOf(&book, QStringLiteral("SpClassificationCategory_ID")) == ACategoryID
            && services::FieldStr(&book, QStringLiteral("IsDel")) != QLatin1String("Y"))
            ids.push_back(IntOf(&book, QStringLiteral("ID")));
    return ids;
}

const TTimeSlicedDecl& T_ClassificationFrm::Decl()
{
    // Both aliases lead to this one declaration; BeforeOpen and AfterOpen replace the captions
    // that differ for the stages.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Classification"),
        .OtherAlias = QStringLiteral("EClassification"),
        .CurrentName = "Tek_ClassificationFrm",
        .DataSetName = "ClassificationCDS_",
        .Generator = QStringLiteral("Classification"),
        .Table = QStringLiteral("Classification"),
        .KindField = QStringLiteral("SpClassificationCategory_ID"),
        .Caption = QStringLiteral("Классификация"),
        .AddCaption = QStringLiteral("Добавить классификацию"),
        .DelCaption = QStringLiteral("Удалить классификацию"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы классификаций для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Классификация"),
            .Columns = {{"ClassificationCategory", QStringLiteral("Категория классификации"), 25},
                {"Classification", QStringLiteral("Элемент классификации"), 25}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"NDoc", QStringLiteral("№ документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}, {"Prim", QStringLiteral("Примечание"), 30},
                {"LinkedName", QStringLiteral("Наименование связанного объекта"), 25},
                {"LinkedCardID", QStringLiteral("Код связанного объекта"), 8}}}};
    return d;
}

T_ClassificationFrm::T_ClassificationFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_ClassificationFrm"));
    BuildRows(RowLayout());
    DocEdit->setObjectName(QStringLiteral("DocInEdit"));
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    DocOutEdit->setObjectName(QStringLiteral("DocOutEdit"));
    DocOutEdit->SetCaption(QStringLiteral("Документ искл."));
    DocOutEdit->SetDataSource(DS);
    DocOutEdit->SetDataField(QStringLiteral("DocsOut_ID"));
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Описание"));
    // Stays hidden until AfterOpen finds that the form is limited to one category and is in mode
    // 2.
    actOpenSpDescript->setVisible(false);
    QObject::connect(actOpenSpDescript, &QPushButton::clicked, this, [this] { actOpenSpDescriptExecute(); });
    QObject::connect(CategoryBtn, &QPushButton::clicked, this, [this] { actCategoryExecute(); });
    QObject::connect(ClassificationBtn, &QPushButton::clicked, this, [this] { actClassificationExecute(); });
    ClassificationCategoryDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ClassificationCategoryDBLEditPropertiesValidate(AValue, AError);
    };
    ClassificationDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ClassificationDBLEditPropertiesValidate(AValue, AError);
    };
    DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocInEditPropertiesButtonsOptionsChoiceClick(); };
    DocEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { DocInEditPropertiesButtonsOptionsDeleteClick(); };
    DocEdit->ApplyButtonOptions();
    // The second document has its own number and date fields in the row; without these names it
    // would share those of the first.
    DocOutEdit->NDocFieldName = QStringLiteral("NDocOut");
    DocOutEdit->DDocFieldName = QStringLiteral("DDocOut");
    DocOutEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocOutEditPropertiesButtonsOptionsChoiceClick(); };
    DocOutEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { DocInEditPropertiesButtonsOptionsDeleteClick(); };
    DocOutEdit->ApplyButtonOptions();
    // Both sources are created empty; AfterOpen attaches them to the nested link datasets, and the
    // destructor deletes them.
    DLDS = new db::TDataSource;
    DOLDS = new db::TDataSource;
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusMoved(o, n); });
}

T_ClassificationFrm::~T_ClassificationFrm()
{
    // Deleting child widgets can move the focus, and the connection would otherwise last until the
    // QObject base is destroyed, after this class's own part is gone.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete DLDS;
    delete DOLDS;
}

// Turns the application's focus changes into entering and leaving the two editors. Child widgets
// count as the editor, so a move between its inner parts is neither. On a step from category to
// element the category's exit runs first, so the element list is then narrowed by a category that
// has already been applied.
void T_ClassificationFrm::FocusMoved(QWidget* AOld, QWidget* ANew)
{
    auto within = [](QWidget* w, QWidget* AEditor) { return w && AEditor && (w == AEditor || AEditor->isAncestorOf(w)); };
    // the lists drop down only from the editor with the focus: narrowed while it has it
    if (within(ANew, ClassificationCategoryDBLEdit) && !within(AOld, ClassificationCategoryDBLEdit))
        ClassificationCategoryDBLEditPropertiesInitPopup();
    else if (within(AOld, ClassificationCategoryDBLEdit) && !within(ANew, ClassificationCategoryDBLEdit))
        ClassificationCategoryDBLEditExit();
    if (within(ANew, ClassificationDBLEdit) && !within(AOld, ClassificationDBLEdit))
        ClassificationDBLEditPropertiesInitPopup();
    else if (within(AOld, ClassificationDBLEdit) && !within(ANew, ClassificationDBLEdit))
        ClassificationDBLEditExit();
}

// Offers the categories of the form's own group. A null mark counts as ordinary, the same way
// EmergencyCategory reads it. Without an installed hook the list stays as it is.
void T_ClassificationFrm::ClassificationCategoryDBLEditPropertiesInitPopup()
{
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(ClassificationCategoryDBLEdit, CDS, FReestr, 0,
            IsEmergencySystem ? QStringLiteral("(IsEmergencySystem='Y')")
                              : QStringLiteral("((IsEmergencySystem is Null) Or (IsEmergencySystem<>'Y'))"));
}

// With no category in the row the filter is empty and all elements can be picked;
// ApplyClassificationElement then fills the category from the element.
void T_ClassificationFrm::ClassificationDBLEditPropertiesInitPopup()
{
    const int category = IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID"));
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(ClassificationDBLEdit, CDS, FReestr, 0,
            category != 0 ? QStringLiteral("SpClassificationCategory_ID=%1").arg(category) : QString());
}

void T_ClassificationFrm::ClassificationCategoryDBLEditPropertiesCloseUp()
{
    // the shared book whole again for the other windows
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(ClassificationCategoryDBLEdit);
}

void T_ClassificationFrm::ClassificationDBLEditPropertiesCloseUp()
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(ClassificationDBLEdit);
}

bool T_ClassificationFrm::ClassificationCategoryDBLEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    if (AValue.IsEmptyOrNull())
        return true;
    const int category = AValue.AsInteger();
    // The popup filter does not cover a value that arrives without the list, so the group is
    // checked again here.
    if (EmergencyCategory(category) != IsEmergencySystem) {
        AError = IsEmergencySystem ? QStringLiteral("Категория не относится к стадиям аварийности")
                                   : QStringLiteral("Категория относится к стадиям аварийности");
        return false;
    }
    if (!KindAllowed(category, true)) {
        AError = QStringLiteral("У Вас нет прав на выполненение операции.");
        return false;
    }
    // The mark means that a category was accepted and its consequences are still to be applied.
    // ClassificationCategoryDBLEditExit clears it, so they are applied once, whichever comes
    // first, the loss of focus or the queued call.
    FCategoryMarked = true;
    // the value is in the field once the editor has written it
    QMetaObject::invokeMethod(
        this,
        [this] {
            ClassificationCategoryDBLEditPropertiesChange();
            // When the focus is no longer inside the editor, no later exit may come, so it is
            // carried out here. If the exit has already happened, the cleared mark keeps the
            // change from being applied twice.
            if (!ClassificationCategoryDBLEdit->isAncestorOf(QApplication::focusWidget()))
                ClassificationCategoryDBLEditExit();
        },
        Qt::QueuedConnection);
    return true;
}

// While the form is not shown the row is left alone, so a value set in the background does not
// bring in proposed dates.
void T_ClassificationFrm::ClassificationCategoryDBLEditPropertiesChange()
{
    if (!isVisible())
        return;
    ApplyCategoryPeriod(IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID")));
    CheckUseDocsOut();
}

// The element is brought into line before the period is proposed, and the filter on the shared
// list is released even when nothing was changed.
void T_ClassificationFrm::ClassificationCategoryDBLEditExit()
{
    if (FCategoryMarked) {
        FCategoryMarked = false;
        ApplyCategoryChange();
        ApplyCategoryPeriod(IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID")));
        CheckUseDocsOut();
    }
    ClassificationCategoryDBLEditPropertiesCloseUp();
    ArrangeEditors();
}

// An element for which the book gives no category is accepted without a rights check, and so is an
// empty value, which clears the field.
bool T_ClassificationFrm::ClassificationDBLEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    if (AValue.IsEmptyOrNull())
        return true;
    // the rights of an element are those of its category
    const Variant category = services::SprValue(
        QStringLiteral("SpClassification"), AValue.AsInteger(), QStringLiteral("SpClassificationCategory_ID"));
    if (!category.IsEmptyOrNull() && !KindAllowed(category.AsInteger(), true)) {
        AError = QStringLiteral("У Вас нет прав на выполненение операции.");
        return false;
    }
    // Works like the category's mark: the exit handler consumes it, and the queued call stands in
    // for an exit that has already passed.
    FElementMarked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!ClassificationDBLEdit->isAncestorOf(QApplication::focusWidget()))
                ClassificationDBLEditExit();
        },
        Qt::QueuedConnection);
    return true;
}

void T_ClassificationFrm::ClassificationDBLEditExit()
{
    if (FElementMarked) {
        FElementMarked = false;
        ApplyClassificationElement();
    }
    ClassificationDBLEditPropertiesCloseUp();
}

// The book opens in any case; choosing is allowed only when the editor is enabled and writable and
// there is a row. A choice goes through the same validation as a typed value, so group and rights
// hold here too.
void T_ClassificationFrm::actCategoryExecute()
{
    const bool choose = ClassificationCategoryDBLEdit->isEnabled() && !ClassificationCategoryDBLEdit->ReadOnly() && CDS_
        && CDS_->Active() && !CDS_->IsEmpty();
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpClassificationCategoryCDS")),
            QStringLiteral("SpClassificationCategory"), QStringLiteral("Справочник категорий классификации"), choose, this,
            nullptr)
        || !choose || !services::SprChoice().Choose)
        return;
    QString error;
    const int category = services::SprChoice().ID;
    if (!ClassificationCategoryDBLEditPropertiesValidate(Variant(int32_t(category)), error)) {
        if (!error.isEmpty())
            ui::ShowErrorMsg(error);
        return;
    }
    // Validation has just set the mark, but the consequences are applied directly below. Left set,
    // it would make the next exit apply them again.
    FCategoryMarked = false;
    SetFieldIfDiffers(CDS_, "SpClassificationCategory_ID", Variant(int32_t(category)));
    ApplyCategoryChange();
    ApplyCategoryPeriod(category);
    CheckUseDocsOut();
}

// Opens the element book for the row. A chosen element may bring its own category with it, since
// ApplyClassificationElement makes the category follow the element.
void T_ClassificationFrm::actClassificationExecute()
{
    const bool choose
        = ClassificationDBLEdit->isEnabled() && !ClassificationDBLEdit->ReadOnly() && CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCDS"));
    const int category = IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID"));
    // only the row's category's elements, the book as it was afterwards
    const QString oldFilter = book.Filter();
    const bool oldFiltered = book.Filtered();
    if (category != 0) {
        book.SetFilter(QStringLiteral("SpClassificationCategory_ID=%1").arg(category));
        book.SetFiltered(true);
    }
    services::SprChoice().Choose = false;
    const bool shown = services::ShowSpr(&book, QStringLiteral("SpClassification"),
        QStringLiteral("Справочник наименований элементов классификации"), choose, this, nullptr);
    // The filter is put back before the result is looked at, so the early returns below cannot
    // leave the shared book narrowed.
    book.SetFilter(oldFilter);
    book.SetFiltered(oldFiltered);
    if (!shown || !choose || !services::SprChoice().Choose)
        return;
    QString error;
    const int element = services::SprChoice().ID;
    if (!ClassificationDBLEditPropertiesValidate(Variant(int32_t(element)), error)) {
        if (!error.isEmpty())
            ui::ShowErrorMsg(error);
        return;
    }
    // Cleared for the same reason as in actCategoryExecute: the element is applied right here.
    FElementMarked = false;
    SetFieldIfDiffers(CDS_, "SpClassification_ID", Variant(int32_t(element)));
    ApplyClassificationElement();
}

// One routine for both documents of a row. AOut selects the link dataset, its generator, the row's
// fields and the editor whose read-only state decides whether a document may be chosen or just
// viewed.
void T_ClassificationFrm::ChooseDocs(bool AOut)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::TChooseDocument a;
    // Sets up the common part of the request first; the assignments below adjust it, so they have
    // to come after.
    BasisDocChoice(a);
    a.Links = AOut ? DocsOutLinkCDS : DocsLinkCDS;
    // A copy of the rows may have no nested links; the key field and the generator are then left
    // unset.
    if (a.Links) {
        a.LinkKeyField = QStringLiteral("Classification_ID");
        a.LinkGenerator = AOut ? QStringLiteral("ClassificationDocsOutLink") : QStringLiteral("ClassificationDocsLink");
    }
    a.AutoSave = true;
    a.Direction = -1;
    a.TypeField.clear();
    a.Choose = !ViewMode() && !(AOut ? DocOutEdit : DocEdit)->ReadOnly();
    if (AOut) {
        a.IDField = QStringLiteral("DocsOut_ID");
        a.NumberField = QStringLiteral("NDocOut");
        a.DateField = QStringLiteral("DDocOut");
    }
    services::ChooseDocument(a);
    // The choice may have changed the row, so the state of the controls is worked out again.
    CanEdit(false);
}

void T_ClassificationFrm::DocInEditPropertiesButtonsOptionsChoiceClick()
{
    ChooseDocs(false);
}

void T_ClassificationFrm::DocOutEditPropertiesButtonsOptionsChoiceClick()
{
    ChooseDocs(true);
}

// Serves the delete buttons of both document editors, as its one task is to refresh what may be
// edited afterwards.
void T_ClassificationFrm::DocInEditPropertiesButtonsOptionsDeleteClick()
{
    CanEdit(false);
}

void T_ClassificationFrm::ArrangeEditors()
{
    // the layout stacks the editors; the labels and buttons come and go with theirs
    CategoryBtn->setVisible(ClassificationCategoryDBLEdit->isVisibleTo(this));
    CategoryBtn->setEnabled(ClassificationCategoryDBLEdit->isEnabled() && !ClassificationCategoryDBLEdit->ReadOnly());
    // Asked relative to this form, because AfterOpen can call this before the form is on screen,
    // when a plain isVisible would report every editor as hidden.
    const bool element = ClassificationDBLEdit->isVisibleTo(this);
    ClassificationBtn->setVisible(element);
    ClassificationBtn->setEnabled(!ClassificationDBLEdit->ReadOnly());
    if (ClassificationLabel)
        ClassificationLabel->setVisible(element);
}

void T_ClassificationFrm::showEvent(QShowEvent* e)
{
    TTimeSlicedForm::showEvent(e);
    OrmelCustomFormShow();
}

// Attaches the grid only if it shows another dataset, so showing the window again changes nothing.
void T_ClassificationFrm::OrmelCustomFormShow()
{
    if (CDS_ && Grid->DataSet() != CDS_)
        Grid->SetDataSet(CDS_);
}

// The ordinary alias follows the time-sliced form's own check. The stages go past it to the check
// of TOrmelForm and add three conditions: a register that keeps stages, at least one stage
// category not marked deleted, and the user's rights on EmergencySystem instead of Classification.
bool T_ClassificationFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("EClassification"))
        return TTimeSlicedForm::CheckFormAvailable(ACard, AAlias);
    if (!TOrmelForm::CheckFormAvailable(ACard, AAlias) || !EmergencyRegister(ACard.OrmelProperties().Reestr())
        || !HasEmergencyCategory())
        return false;
    bool perRecord = false;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QStringLiteral("EmergencySystem"), -1, true, perRecord, false);
}

void T_ClassificationFrm::BeforeOpen()
{
    // An empty alias keeps the IsEmergencySystem value that the form already has.
    if (!FAlias.isEmpty())
        IsEmergencySystem = FAlias == QLatin1String("EClassification");
    // The general choice comes first, because the LandDescript category below replaces it with the
    // rights of Main.
    AdmTable = IsEmergencySystem ? QStringLiteral("EmergencySystem") : QStringLiteral("Classification");
    // a land plot's description is the plot's own data
    if (ForSp_ID != 0 && CategoryText(ForSp_ID, "WorkName").compare(QLatin1String("LandDescript"), Qt::CaseInsensitive) == 0)
        AdmTable = QStringLiteral("Main");
    // the server gives the rows of the form's group of categories only
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("IsEmergencySystem")))
            p->SetValue(Variant(int32_t(IsEmergencySystem ? 1 : 0)));
    // Both branches set the button texts, so a form opened again under the other alias does not
    // keep the earlier ones.
    if (IsEmergencySystem) {
        AddBtn->setText(QStringLiteral("Добавить стадию"));
        DelBtn->setText(QStringLiteral("Удалить стадию"));
    } else {
        AddBtn->setText(Decl().AddCaption);
        DelBtn->setText(Decl().DelCaption);
    }
    if (ClassificationLabel)
        ClassificationLabel->setText(IsEmergencySystem ? QStringLiteral("Стадия") : QStringLiteral("Элемент"));
}

void T_ClassificationFrm::AfterOpen()
{
    // the document links nested in the rows, found by their marker fields; a copy without them has none
    DocsLinkCDS = DocsOutLinkCDS = nullptr;
    // The pointers were cleared just above, since they may refer to nested datasets of an earlier
    // opening. A nested dataset is recognised by its marker field or by the name of the field that
    // holds it. The two name tests cannot be confused: "DOLQry" does not contain "DLQry".
    if (auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_))
        for (db::TClientDataSet* n : rows->NestedDataSets()) {
            if (n->FindField(QStringLiteral("ClassificationDocOsn"))
                || (n->DataSetField() && n->DataSetField()->FieldName().contains(QLatin1String("DLQry"))))
                DocsLinkCDS = n;
            else if (n->FindField(QStringLiteral("ClassificationDocOut"))
                || (n->DataSetField() && n->DataSetField()->FieldName().contains(QLatin1String("DOLQry"))))
                DocsOutLinkCDS = n;
        }
    // Done even when nothing was found: a null pointer detaches the sources from the previous
    // links.
    DLDS->SetDataSet(DocsLinkCDS);
    DOLDS->SetDataSet(DocsOutLinkCDS);
    QString caption = Decl().Caption;
    if (ForSp_ID != 0)
        caption += QStringLiteral(" (") + CategoryText(ForSp_ID, "FullName") + QStringLiteral(")");
    setWindowTitle(caption);
    // the stages page names its columns as its editors
    const bool stages = IsEmergencySystem;
    // The labels are set on the fields in both modes, so switching from stages back to ordinary
    // classification restores the longer titles.
    for (const auto& [field, ordinary, stage] : {std::tuple {"ClassificationCategory", "Категория классификации", "Категория"},
             std::tuple {"Classification", "Элемент классификации", "Стадия"}})
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(field)))
            f->SetDisplayLabel(QString::fromUtf8(stages ? stage : ordinary));
    // The view does not learn of new field labels by itself, so the header change is announced by
    // hand. The max keeps the last section from becoming -1 when there are no columns.
    if (Grid->DataSet() == CDS_)
        emit Grid->Model().headerDataChanged(Qt::Horizontal, 0, std::max(0, Grid->Model().columnCount() - 1));
    // A form limited to one category must not let the row move to another.
    ClassificationCategoryDBLEdit->setEnabled(ForSp_ID == 0);
    actOpenSpDescript->setVisible(ForSp_ID != 0 && FMode == 2);
    CheckUseDocsOut();
    ArrangeEditors();
}

// Adds a template text to the description. When the description is read-only or there is no row,
// the book still opens, but for viewing only.
void T_ClassificationFrm::actOpenSpDescriptExecute()
{
    const bool editable = !PrimDBEdit->ReadOnly() && CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpDescriptCDS")), QStringLiteral("SpDescript"),
            QStringLiteral("Классификатор шаблонов целевого/разрешенного использования ЗУ"), editable, this, nullptr)
        || !editable || !services::SprChoice().Choose)
        return;
    const Variant name = services::SprValue(QStringLiteral("SpDescript"), services::SprChoice().ID, QStringLiteral("Name"));
    if (name.IsEmptyOrNull())
        return;
    db::TField& prim = CDS_->FieldByName(QStringLiteral("Prim"));
    const QString text = prim.AsString();
    if (!InEdit(CDS_))
        CDS_->Edit();
    // The template is appended, not substituted: "A" followed by template "B" becomes "A" and "B"
    // on two lines, while an empty description becomes just "B".
    prim.SetAsString(text.isEmpty() ? name.AsString() : text + QStringLiteral("\r\n") + name.AsString());
}

bool T_ClassificationFrm::CopyRow(const db::TDataSet& ASource) const
{
    // emergency stages are never copied, nor the rows of linked records shown here
    return !IsEmergencySystem && IntOf(&ASource, QStringLiteral("Linked")) == 0;
}

// The row must also belong to the card's own record, with its Key_ID equal to the card's ID. When
// there is no card dataset, the Linked mark alone decides.
bool T_ClassificationFrm::RowAllowed() const
{
    // rows of linked records are only shown
    return IntOf(CDS_, QStringLiteral("Linked")) == 0
        && (!CDS || CDS_->FieldByName(QStringLiteral("Key_ID")).Value() == CDS->FieldByName(QStringLiteral("ID")).Value());
}

// A date value of 0 stands for no date. The result is true when at least one end of the period was
// found.
bool T_ClassificationFrm::CalcDatesForClassification(int ACategoryID, TDateTime& OutBD, TDateTime& OutED)
{
    CalcDatesForNewValue(ACategoryID, OutBD, OutED);
    return OutBD.Value() != 0 || OutED.Value() != 0;
}

// Prepares the proposed period for each category present in the rows, before the new row is added.
// Categories are collected during the walk and the dates worked out after it, so the calculation
// does not run inside the loop over CDS_. Rows without a category are skipped.
void T_ClassificationFrm::BeforeAdd()
{
    NewCategoryPeriodList.clear();
    std::vector<int> categories;
    {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (const int c = IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID")))
                categories.push_back(c);
    }
    for (int c : categories) {
        // With rows of categories 4, 4 and 7 the dates are worked out twice, not three times.
        if (NewCategoryPeriodList.count(c))
            continue;
        TDateTime b, e;
        CalcDatesForClassification(c, b, e);
        NewCategoryPeriodList[c] = {b, e};
    }
}

// A new row gets its category only when the form is limited to one; the category's prepared period
// is then put in at once.
void T_ClassificationFrm::FillNewRow(bool)
{
    if (ForSp_ID != 0) {
        CDS_->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(ForSp_ID);
        ApplyCategoryPeriod(ForSp_ID);
    }
}

// Writes only what BeforeAdd found: a category missing from the list changes nothing, and neither
// does a date of 0. An entry with a start and no end therefore sets BegDat and keeps EndDat as it
// is.
void T_ClassificationFrm::ApplyCategoryPeriod(int ACategoryID)
{
    if (ViewMode())
        return;
    const auto it = NewCategoryPeriodList.find(ACategoryID);
    if (it == NewCategoryPeriodList.end())
        return;
    if (it->second.first.Value() != 0)
        SetFieldIfDiffers(CDS_, "BegDat", Variant(it->second.first));
    if (it->second.second.Value() != 0)
        SetFieldIfDiffers(CDS_, "EndDat", Variant(it->second.second));
}

// Makes the element follow the category. Say category 5 is chosen while the element belongs to 3:
// the element is cleared, and if 5 has the single element 12, then 12 is filled in. With two or
// more the choice is left to the user. An empty category leaves the element alone.
void T_ClassificationFrm::ApplyCategoryChange()
{
    const int category = IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID"));
    if (category != 0) {
        const int element = IntOf(CDS_, QStringLiteral("SpClassification_ID"));
        if (element != 0) {
            const Variant of
                = services::SprValue(QStringLiteral("SpClassification"), element, QStringLiteral("SpClassificationCategory_ID"));
            // An element whose category cannot be read is treated as foreign and cleared too.
            if (of.IsEmptyOrNull() || of.AsInteger() != category)
                SetFieldIfDiffers(CDS_, "SpClassification_ID", Variant::Null());
        }
        // The field is read again because the step above may just have emptied it; an element that
        // already fits is kept.
        if (IntOf(CDS_, QStringLiteral("SpClassification_ID")) == 0) {
            const std::vector<int> elements = CategoryElements(category);
            if (elements.size() == 1)
                SetFieldIfDiffers(CDS_, "SpClassification_ID", Variant(int32_t(elements.front())));
        }
    }
    UpdateClassificationVisible();
}

// The opposite direction to ApplyCategoryChange: here the element wins and the category is set to
// the one it belongs to. Clearing the element leaves the category in place.
void T_ClassificationFrm::ApplyClassificationElement()
{
    const int element = IntOf(CDS_, QStringLiteral("SpClassification_ID"));
    if (element != 0) {
        const Variant of
            = services::SprValue(QStringLiteral("SpClassification"), element, QStringLiteral("SpClassificationCategory_ID"));
        if (!of.IsEmptyOrNull()) {
            SetFieldIfDiffers(CDS_, "SpClassificationCategory_ID", Variant(int32_t(of.AsInteger())));
            ApplyCategoryPeriod(of.AsInteger());
        }
    }
    UpdateClassificationVisible();
}

// A row that already holds a second document shows its editor even if UseDocsOut does not ask for
// it, so that the stored document is not hidden from the user.
void T_ClassificationFrm::CheckUseDocsOut()
{
    const bool visible = services::FieldStr(CDS_, QStringLiteral("UseDocsOut")) == QLatin1String("Y")
        || IntOf(CDS_, QStringLiteral("DocsOut_ID")) != 0;
    DocOutEdit->setVisible(visible);
    ArrangeEditors();
}

void T_ClassificationFrm::UpdateClassificationVisible()
{
    const int category = IntOf(CDS_, QStringLiteral("SpClassificationCategory_ID"));
    // The editor is hidden only if the element is empty, a category is set, that category is
    // marked as needing no element and it has none to offer. The walk through the book comes last,
    // so it is made just for categories with that mark.
    const bool hidden = IntOf(CDS_, QStringLiteral("SpClassification_ID")) == 0 && category != 0
        && CategoryText(category, "NotNeedClassification") == QLatin1String("Y") && CategoryElements(category).empty();
    ClassificationDBLEdit->setVisible(!hidden);
    ArrangeEditors();
}

void T_ClassificationFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(ClassificationCategoryDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(ClassificationDBLEdit), PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    // Overrides what the loop above set for this editor: with ForSp_ID the category stays
    // read-only even in an editable row.
    ClassificationCategoryDBLEdit->SetReadOnly(!ARowEditable || ForSp_ID != 0);
    // An existing document keeps the editor enabled in a read-only row, so it can still be opened.
    // Only changing it is barred, by the next line.
    DocOutEdit->setEnabled(ARowEditable || IntOf(CDS_, QStringLiteral("DocsOut_ID")) != 0);
    DocOutEdit->SetReadOnly(!ARowEditable);
    // Both checks depend on the current row's values, so they are repeated whenever the editable
    // state is applied.
    CheckUseDocsOut();
    UpdateClassificationVisible();
}

// Lets the dataset rules ask which of the two guises the form is in; other names are passed to the
// base class.
bool T_ClassificationFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsEmergencySystem"))
        return IsEmergencySystem;
    return TTimeSlicedForm::Flag(AName);
}

// The result for the two link names is null when AfterOpen found no such nested dataset, so the
// caller has to allow for that.
db::TDataSet* T_ClassificationFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("DocsLinkCDS"))
        return DocsLinkCDS;
    if (AName == QLatin1String("DocsOutLinkCDS"))
        return DocsOutLinkCDS;
    return TTimeSlicedForm::DataSet(AName);
}

// Serves one command by name, so that the second document's editor can be shown or hidden without
// refreshing the rest; other names go to the base class.
void T_ClassificationFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("CheckUseDocsOut"))
        CheckUseDocsOut();
    else
        TTimeSlicedForm::RefreshCommands(AName);
}

} // namespace ormel::client::details
