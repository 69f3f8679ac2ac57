/*
 * Shows the objects checked in one inspection and edits the current one with its violations,
 * decisions and photographs. BeforeOpen settles whether the register holds premises, which decides
 * captions and the list to choose from; AfterOpen then finds the three nested data sets, loads
 * them for the whole inspection and fills the tick list. Whether typed, chosen from a list or
 * handed over by the card, an object reaches its row through SetObject. Violations are held twice,
 * as rows of ViolationCDS and as Y/N marks in the in-memory ViolationListCDS, and TickViolation
 * keeps the two in step.
 */
#include "client/details/queue_land/ZkObjForm.h"

#include "client/details/queue_land/ZkChooseForms.h"
#include "client/details/queue_land/ZkPhotoForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TzkObjFrm);

namespace {

using Self = TzkObjFrm;
using namespace forms;

// The tree is static and shared by all instances of the form, so its nodes name members and fields
// and hold nothing of one particular form. PrescriptPanel is only a place here; the constructor
// fills it from PrescriptLayout.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Объект"),
                {
                    Field(ORMEL_MEMBER(ObjIDEdit), "Obj_ID"),
                    Field(ORMEL_MEMBER(FullKNumEdit), "FullKNum").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(ObjCardBtn), QStringLiteral("Открыть карточку")),
                }),
            Field(ORMEL_MEMBER(ObjAdrEdit), "ObjAdr", QStringLiteral("Адрес")).ReadOnly(),
            Field(ORMEL_MEMBER(KatZemEdit), "KatZem", QStringLiteral("Категория"))
                .ReadOnly()
                .CaptionAs(ORMEL_MEMBER(KatZemLabel)),
            Field(ORMEL_MEMBER(DescriptEdit), "Descript", QStringLiteral("Разрешенное использование"))
                .ReadOnly()
                .CaptionAs(ORMEL_MEMBER(DescriptLabel)),
            Row(QStringLiteral("Площадь"),
                {
                    Field(ORMEL_MEMBER(SEdit), "S").ReadOnly(),
                    Field(ORMEL_MEMBER(SComplianceEdit), "SComplianceStr").ReadOnly().WithStretch(1),
                }),
            Row(QStringLiteral("Нарушения"),
                {
                    Custom(ORMEL_MEMBER(ViolationGrid)).WithStretch(1),
                    Field(ORMEL_MEMBER(ViolationTextEdit), "ViolationText")
                        .OfKind(ui::TValueKind::vkMemo)
                        .WithHint(QStringLiteral("Примечание к выявленным нарушениям"))
                        .WithStretch(1),
                }),
            Field(ORMEL_MEMBER(FineSumEdit), "FineSum", QStringLiteral("Штраф")),
            PageControl(ORMEL_MEMBER(ObjPages),
                {
                    Page(ORMEL_MEMBER(InspectTab), QStringLiteral("Осмотр"),
                        {Panel(TLayout::Form,
                            {
                                Button(ORMEL_MEMBER(PhotoBtn), QStringLiteral("Фотоснимки объекта")),
                                Field(ORMEL_MEMBER(InspectionPrimEdit), "InspectionPrim", QStringLiteral("Примечание"))
                                    .OfKind(ui::TValueKind::vkMemo),
                                Group(QStringLiteral("Обмер"), TLayout::Form,
                                    {
                                        Field(ORMEL_MEMBER(MeasureMadeEdit), "MeasureMade_ID", QStringLiteral("Обмер произвел"))
                                            .List("rUsersCDS", "FullName"),
                                        Field(ORMEL_MEMBER(ToolsMeasureEdit), "zkSpToolsMeasure_ID",
                                            QStringLiteral("Средство измерения"))
                                            .List("zkSpToolsMeasureCDS"),
                                        Field(ORMEL_MEMBER(MeasureSEdit), "MeasureS", QStringLiteral("Площадь согласно обмеру")),
                                        Field(ORMEL_MEMBER(MeasureSpecNotesEdit), "MeasureSpecNotes",
                                            QStringLiteral("Особые отметки"))
                                            .OfKind(ui::TValueKind::vkMemo),
                                    }),
                            })}),
                    Page(
                        ORMEL_MEMBER(PrescriptTab), QStringLiteral("Вынесенное решение"), {Custom(ORMEL_MEMBER(PrescriptPanel))}),
                    Page(ORMEL_MEMBER(PrimTab), QStringLiteral("Примечание"),
                        {Field(ORMEL_MEMBER(PrimEdit), "Prim").OfKind(ui::TValueKind::vkMemo)}),
                }),
        });
    return n;
}

// Kept apart from RowLayout because these editors work on the decisions' data source. A field name
// such as Prim occurs in both layouts and means the object's note there, the decision's note here.
const TNode& PrescriptLayout()
{
    // SumPanel, PaySumPanel and RevokedPanel are bound to members because SetPrescriptSumVisible
    // shows or hides each of them as a whole.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(PrescriptGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddPrescriptBtn), QStringLiteral("Добавить решение")),
                    Button(ORMEL_MEMBER(DelPrescriptBtn), QStringLiteral("Удалить решение")),
                    Stretch(),
                }),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(PrescriptTypeEdit), "zkSpPrescriptType_ID", QStringLiteral("Тип решения"))
                        .List("zkSpPrescriptTypeCDS"),
                    Field(ORMEL_MEMBER(PrescriptTextEdit), "PrescriptText", QStringLiteral("Содержание"))
                        .OfKind(ui::TValueKind::vkMemo),
                    Panel(ORMEL_MEMBER(SumPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(SumEdit), "Sum", QStringLiteral("Сумма НО")),
                            Field(ORMEL_MEMBER(SumPEdit), "SumP", QStringLiteral("Сумма % УВ")),
                        }),
                    Field(ORMEL_MEMBER(ExpiryDatEdit), "ExpiryDat", QStringLiteral("Срок исполн."))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(ExecutionTextEdit), "ExecutionText", QStringLiteral("Исполнение"))
                        .OfKind(ui::TValueKind::vkMemo),
                    Panel(ORMEL_MEMBER(PaySumPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(PaySumEdit), "PaySum", QStringLiteral("Исп.: Сумма НО")),
                            Field(ORMEL_MEMBER(PaySumPEdit), "PaySumP", QStringLiteral("Исп.: Сумма % УВ")),
                        }),
                    Field(ORMEL_MEMBER(ExecutionDatEdit), "ExecutionDat", QStringLiteral("Дата исполн."))
                        .OfKind(ui::TValueKind::vkDate),
                    Custom(ORMEL_MEMBER(PrescriptDocEdit)),
                    Field(ORMEL_MEMBER(IsRevokedEdit), "IsRevoked", QStringLiteral("Отменено")).OfKind(ui::TValueKind::vkFlag),
                    Panel(ORMEL_MEMBER(RevokedPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(RevokedDatEdit), "RevokedDat", QStringLiteral("дата отмены"))
                                .OfKind(ui::TValueKind::vkDate),
                            Row(QStringLiteral(""),
                                {
                                    Button(ORMEL_MEMBER(RevokedDocBtn), QStringLiteral("документ"))
                                        .WithHint(QStringLiteral("Документ-основание отмены предписания")),
                                    Field(ORMEL_MEMBER(RevokedDocStrEdit), "RevokedDocStr").ReadOnly().WithStretch(1),
                                    Button(ORMEL_MEMBER(RevokedDocDelBtn), QStringLiteral("X"))
                                        .WithHint(QStringLiteral("Удалить ссылку на документ-основание отмены")),
                                }),
                        }),
                    Field(ORMEL_MEMBER(PrescriptPrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
                }),
        });
    return n;
}

// True while a row is open for change or being inserted. A null data set gives false, so callers
// can test the nested sets before AfterOpen has found them.
bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// Null, closed and empty all count as having no rows. Active is tested before IsEmpty, so a closed
// set is never asked for its contents.
bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// A field the data set lacks reads as an empty string, so a flag compared with "Y" is then simply
// not set.
QString Text(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f ? f->AsString() : QString();
}

} // namespace

const TTimeSlicedDecl& TzkObjFrm::Decl()
{
    // IsViolation is listed under HiddenFields and not as a column: the grid never shows it, yet
    // the cell painter in the constructor reads it from the row to colour the object.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Obj"),
        .CurrentName = "Tek_zkObjFrm",
        .DataSetName = "zkObjCDS",
        .Generator = QStringLiteral("zkObj"),
        .Table = QStringLiteral("zkObj"),
        .Caption = QStringLiteral("Проверяемые объекты"),
        .AddCaption = QStringLiteral("Добавить объект"),
        .DelCaption = QStringLiteral("Удалить объект"),
        .Grid = {.StorageName = QStringLiteral("Объекты проверки МЗК"),
            .Columns = {{"FullKNum", QStringLiteral("Кадастровый номер"), 20}, {"ObjAdr", QStringLiteral("Адрес"), 30},
                {"Descript", QStringLiteral("Разрешенное использование"), 20}, {"KatZem", QStringLiteral("Категория"), 16},
                {"S", QStringLiteral("Площадь"), 10}, {"MeasureS", QStringLiteral("Площадь согласно обмеру"), 10},
                {"FineSum", QStringLiteral("Штраф"), 10}},
            .HiddenFields = {QStringLiteral("IsViolation")}},
        .KeyParam = QStringLiteral("ID"),
        .KeyField = QStringLiteral("zkMain_ID")};
    return d;
}

// Builds what doesn't depend on data. The nested data sets are still null here, so PrescriptDS
// gets its data set and the decisions grid its columns only in AfterOpen.
TzkObjFrm::TzkObjFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
    , ViolationListCDS(std::make_unique<TOrmelMemDataSet>())
    , ViolationListDS(std::make_unique<db::TDataSource>())
    , PrescriptDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("zkObjFrm"));
    setWindowTitle(Decl().Caption);
    // Must come first: it creates the editors, grids and buttons used below, including
    // PrescriptPanel, into which the next call builds the decisions' part.
    BuildRows(RowLayout());
    forms::Build(*this, PrescriptLayout(), PrescriptPanel, PrescriptDS.get());
    // One row for each kind of violation, with Val holding "Y" when the current object has it and
    // "N" when not. The set lives in memory only; what gets stored is the rows of ViolationCDS.
    ViolationListCDS->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ViolationListCDS->AddField(QStringLiteral("Val"), TFieldType::ftString, 1);
    ViolationListCDS->AddField(QStringLiteral("Name"), TFieldType::ftString, 128);
    ViolationListDS->SetDataSet(ViolationListCDS.get());
    ViolationGrid->setObjectName(QStringLiteral("ViolationGrid"));
    // Cells don't open for typing, since a mark may change only through TickViolation, which
    // alters the stored row along with it. The double click connected below does that.
    ViolationGrid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PrescriptGrid->setObjectName(QStringLiteral("PrescriptGrid"));
    PrescriptGrid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // the header menus of the objects and the decisions: back to the declared columns, all shown, all hidden
    for (ui::TOrmelGrid* g : {cxGrid, PrescriptGrid})
        if (g) {
            // The menu is owned by the form, and the restore action captures the grid pointer by
            // value because the loop variable is gone by the time the action runs.
            auto* menu = new services::TGridPopupMenu(g, this);
            menu->setObjectName(QStringLiteral("GPM_") + g->objectName());
            services::AddGridColumnMenuItems(
                menu, 0, {}, [g] { g->OrmelProperties().RestoreCurrentGrid(true); }, this);
        }
    // an object with a violation shows on light red, a revoked decision struck out
    const auto flagged = [](ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, const char* AField) {
        // A selected row is left unmarked, so the selection keeps its normal look even on an
        // object with a violation or a revoked decision.
        if (AView.selectionModel() && AView.selectionModel()->isRowSelected(AIndex.row(), AIndex.parent()))
            return false;
        // the flag is read from the row itself: it is no column of the grid
        const ui::TDataSetProxy& rows = AView.DataController();
        // The grid works through a proxy, so the index of a cell has to be turned into a row of
        // the source before a record can be looked up.
        const int row = rows.SourceRow(AIndex);
        db::TDataSet* ds = rows.Source() ? rows.Source()->DataSet() : nullptr;
        const db::TField* flag = ds ? ds->FindField(QString::fromLatin1(AField)) : nullptr;
        // Each missing link, be it no source row, no data set or no such field, ends as kNoRecord,
        // and the cell is then drawn plain.
        const db::TRecordId id = row >= 0 && flag ? rows.Source()->RecordId(row) : db::kNoRecord;
        // The value is read by record id and not through the current row, because painting visits
        // many rows and must not move the cursor the editors stand on.
        return id != db::kNoRecord && ds->RecordValue(id, *flag).AsString() == QLatin1String("Y");
    };
    services::SetCustomDrawCell(*Grid, [this, flagged](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        if (flagged(*Grid, AIndex, "IsViolation"))
            AOption.backgroundBrush = QColor(255, 164, 164);
    });
    services::SetCustomDrawCell(
        *PrescriptGrid->ActiveView(), [this, flagged](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
            if (flagged(*PrescriptGrid->ActiveView(), AIndex, "IsRevoked"))
                AOption.font.setStrikeOut(true);
        });
    for (const char* book : {"zkSpViolationCDS", "zkSpPrescriptTypeCDS", "zkSpToolsMeasureCDS"})
        services::RefBookDataSet(QString::fromLatin1(book));
    // the card's copy of the objects carries the violations, decisions and photos the data module has made
    if (services::HasServices())
        for (const char* rows : {"zkViolationCDS", "zkPrescriptCDS", "zkPhotoCDS"})
            services::Services().DataSets().DataSet(QString::fromLatin1(rows));

    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObjBtnClick(); });
    QObject::connect(ObjCardBtn, &QPushButton::clicked, this, [this] {
        // A row without an object has Obj_ID 0 and opens nothing.
        if (const int id = IntOf(CDS_, QStringLiteral("Obj_ID")); id != 0)
            services::ShowObjectCard(id, 0, 1);
    });
    // Goes through the button instead of calling the card directly: click() does nothing on a
    // disabled button, so the state ApplyEditable gave it holds for the double click too.
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { ObjCardBtn->click(); });
    // Passes the state wanted and not a toggle: a row marked "Y" asks for false, any other value
    // for true. View mode is refused inside TickViolation.
    QObject::connect(ViolationGrid->ActiveView(), &QAbstractItemView::doubleClicked, this, [this] {
        if (HasRows(ViolationListCDS.get()))
            TickViolation(ViolationListCDS->FieldByName(QStringLiteral("ID")).AsInteger(),
                ViolationListCDS->FieldByName(QStringLiteral("Val")).AsString() != QLatin1String("Y"));
    });
    QObject::connect(PhotoBtn, &QPushButton::clicked, this, [this] { PhotoBtnClick(); });
    QObject::connect(AddPrescriptBtn, &QPushButton::clicked, this, [this] { AddPrescriptBtnClick(); });
    QObject::connect(DelPrescriptBtn, &QPushButton::clicked, this, [this] { DelPrescriptBtnClick(); });
    // the decision's document: the editor asks before it unlinks; the revocation's base by its own buttons
    PrescriptDocEdit->setObjectName(QStringLiteral("PrescriptDocEdit"));
    PrescriptDocEdit->SetCaption(QStringLiteral("Документ"));
    PrescriptDocEdit->NDocFieldName = QStringLiteral("NDoc");
    PrescriptDocEdit->DDocFieldName = QStringLiteral("DDoc");
    PrescriptDocEdit->SetDataSource(PrescriptDS.get());
    PrescriptDocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // Both document choosers share one method: false stands for the decision's own document here,
    // true for the document that revokes it, on RevokedDocBtn below.
    PrescriptDocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { ChoosePrescriptDoc(false); };
    PrescriptDocEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    PrescriptDocEdit->ApplyButtonOptions();
    QObject::connect(RevokedDocBtn, &QPushButton::clicked, this, [this] { ChoosePrescriptDoc(true); });
    QObject::connect(RevokedDocDelBtn, &QPushButton::clicked, this, [this] { DelRevokedDocBtnClick(); });
    // SetPrescriptSumVisible reads IsRevoked from the row and not from the editor, so it is put
    // off until validation has returned. The timer is tied to the form and is dropped if the form
    // goes first.
    IsRevokedEdit->OnValidate = [this](QObject*, Variant&, QString&, bool& AValid) {
        if (AValid)
            QTimer::singleShot(0, this, [this] { SetPrescriptSumVisible(); });
    };
    // Accepts a typed object code in three steps: it must not be empty, it must be found, and only
    // then is it turned into an integer and the row filled from it.
    ObjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            services::RejectEditValue(ObjIDEdit, QStringLiteral("Объект обязательно должен быть указан!"), AValid, AError);
            return;
        }
        bool found = false;
        // A failed search is reported and leaves found false, so the value is then refused just as
        // an unknown code is, and the exception doesn't leave the handler.
        try {
            found = services::FindObjByCode(code);
        } catch (const std::exception&) {
            ui::ShowErrorMsg(QStringLiteral("Ошибка поиска объекта с кодом ") + code + QStringLiteral("!"));
        }
        if (!found) {
            services::RejectEditValue(ObjIDEdit, QStringLiteral("Для отмены нажмите ESC!"), AValid, AError);
            return;
        }
        // The editor's text is replaced by a number, so " 125 " is trimmed, looked up as "125" and
        // handed on as the integer 125.
        AValue = Variant(int32_t(code.toInt()));
        // SetObject writes to the same row whose editor is still validating, so it runs from the
        // event loop once validation is over. The id is captured by value because code no longer
        // exists then.
        QTimer::singleShot(0, this, [this, id = code.toInt()] { SetObject(id); });
    };
    for (auto [memo, caption] : {std::pair {ViolationTextEdit, "Примечание к выявленным нарушениям"},
             std::pair {InspectionPrimEdit, "Примечание"}, std::pair {MeasureSpecNotesEdit, "Особые отметки"},
             std::pair {PrimEdit, "Примечание"}, std::pair {PrescriptTextEdit, "Содержание"},
             std::pair {ExecutionTextEdit, "Исполнение"}, std::pair {PrescriptPrimEdit, "Примечание"}})
        EditMemoOnDoubleClick(*memo, QString::fromUtf8(caption));
    // the tab changes only when what was typed is posted
    QObject::connect(ObjPages, &QTabWidget::tabBarClicked, this, [this](int) {
        // The object's row is posted before the nested ones that refer to it. Sets not being
        // edited, or not found yet, are passed over by Editing.
        for (db::TDataSet* ds : {CDS_, ViolationCDS, PrescriptCDS, PhotoCDS})
            if (Editing(ds))
                ds->Post();
    });
}

// The order matters: members are destroyed before the child widgets, which go only with the base
// class, so the links from widgets to data sets have to be cut here.
TzkObjFrm::~TzkObjFrm()
{
    // The photo window works on this form's data sets, so it goes while they are still in place.
    PhotoFrm.reset();
    // ViolationListCDS belongs to the form and is destroyed before its grid; without this the view
    // would be left pointing at a data set that no longer exists.
    ViolationGrid->ActiveView()->SetDataSet(nullptr);
    PrescriptGrid->ActiveView()->SetDataSet(nullptr);
    // Takes back the registration made in BeforeOpen, so that the objects' data set no longer
    // leads to a form that is gone.
    if (CDS_ && services::HasServices())
        services::Services().Windows().RegisterForm(*CDS_, nullptr);
}

// ObjQN becomes 2 for premises and 3 in all other cases, including no register (FReestr 0) and a
// register check that ends in EOrmelError. AfterOpen and ChooseObjBtnClick rely on it, so it has
// to be settled before either runs.
void TzkObjFrm::BeforeOpen()
{
    // premises: their purpose and name in the places of the land's category and permitted use
    ObjQN = FReestr != 0 &&
            [this] {
                try {
                    return services::IsReestrInItem(FReestr, QStringLiteral("sMIK"));
                } catch (const EOrmelError&) {
                    return false;
                }
            }()
        ? 2
        : 3;
    KatZemLabel->setText(ObjQN == 2 ? QStringLiteral("Назначение") : QStringLiteral("Категория"));
    DescriptLabel->setText(ObjQN == 2 ? QStringLiteral("Наименование") : QStringLiteral("Разрешенное использование"));
    if (CDS_ && services::HasServices())
        services::Services().Windows().RegisterForm(*CDS_, this);
}

// Runs on every opening, but finding the nested sets and laying out the decisions grid happen only
// the first time. Loading the rows and refreshing the marks and panels are done each time.
void TzkObjFrm::AfterOpen()
{
    for (const char* area : {"S", "MeasureS"})
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(area)))
            f->SetDisplayFormat(QStringLiteral(",0.##;-,0.##;"));
    if (db::TField* f = CDS_->FindField(QStringLiteral("Descript")))
        f->SetDisplayLabel(ObjQN == 2 ? QStringLiteral("Наименование") : QStringLiteral("Разрешенное использование"));
    // A null ViolationCDS means the nested sets haven't been looked up yet. The answer is kept in
    // a variable because the lookup below fills the pointer, and the grid layout further down
    // needs the same answer.
    const bool first = !ViolationCDS;
    if (first) {
        // Each nested set is recognised by a field name it is expected to have, so renaming
        // zkSpViolation_ID, zkSpPrescript_ID or zkPhotoNum in the data also means changing it
        // here.
        const std::pair<db::TDataSet**, const char*> nested[]
            = {{&ViolationCDS, "zkSpViolation_ID"}, {&PrescriptCDS, "zkSpPrescript_ID"}, {&PhotoCDS, "zkPhotoNum"}};
        const char* names[] = {"ViolationCDS", "PrescriptCDS", "PhotoCDS"};
        // The form can't work without any of the three, so a set that isn't found is reported by
        // name and the opening is given up.
        for (int i = 0; i < 3; ++i)
            if (!services::FindClientDataSetByField(CDS_, *nested[i].first, QString::fromLatin1(nested[i].second))) {
                ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных (") + QString::fromLatin1(names[i])
                    + QStringLiteral(")!\r\nОбратитесь к разработчикам!"));
                Abort();
            }
        PrescriptDS->SetDataSet(PrescriptCDS);
    }
    // the rows of all the inspection's objects at once: each object shows its own
    for (db::TDataSet* nested : {ViolationCDS, PrescriptCDS, PhotoCDS}) {
        auto* c = dynamic_cast<db::TClientDataSet*>(nested);
        db::TParam* p = c ? c->Params().FindParam(QStringLiteral("zkMain_ID")) : nullptr;
        // A set is left alone if it has no zkMain_ID parameter, or if it is open and either holds
        // unsaved changes or is already loaded for this inspection. Set open for inspection 10 and
        // OwnerKey 12: with no changes it is reloaded for 12, with one change it stays, since
        // closing would lose that change.
        if (!p || (c->Active() && (c->ChangeCount() > 0 || p->Value() == OwnerKey())))
            continue;
        // The parameter is changed while the set is closed, and the new value takes effect with
        // the Open that follows.
        c->Close();
        p->SetValue(OwnerKey());
        c->Open();
    }
    // laid out once its rows are open, so that the header menu's default is the declared layout
    if (first)
        forms::ApplyListDecl(
            {.Columns = {{"PrescriptType", QStringLiteral("Тип решения"), 20},
                 {"PrescriptText", QStringLiteral("Содержание"), 40}, {"ExpiryDat", QStringLiteral("Срок исполн."), 10},
                 {"Sum", QStringLiteral("Сумма НО"), 10}, {"SumP", QStringLiteral("Сумма % УВ"), 10},
                 {"ExecutionDat", QStringLiteral("Дата исполн."), 10}, {"DocStr", QStringLiteral("Документ"), 16}}},
            *PrescriptGrid->ActiveView(), *PrescriptCDS);
    // Registered only now because PhotoCDS isn't known before the lookup above; the objects' own
    // set could be registered in BeforeOpen.
    if (PhotoCDS && services::HasServices())
        services::Services().Windows().RegisterForm(*PhotoCDS, this);
    // These two come last because they read the violation and decision rows loaded above.
    ReFillObjViolation();
    SetPrescriptSumVisible();
}

// Answers for the three nested sets by name and leaves other names to the base class. Before the
// first AfterOpen the result for these three is null.
db::TDataSet* TzkObjFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("ViolationCDS"))
        return ViolationCDS;
    if (AName == QLatin1String("PrescriptCDS"))
        return PrescriptCDS;
    if (AName == QLatin1String("PhotoCDS"))
        return PhotoCDS;
    return TTimeSlicedForm::DataSet(AName);
}

// Lets a caller ask by name for one refresh. An unknown name isn't an error: it only brings the
// editors and buttons up to date, as the known names do afterwards.
void TzkObjFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("ReFillObjViolation"))
        ReFillObjViolation();
    else if (AName == QLatin1String("SetPrescriptSumVisible"))
        SetPrescriptSumVisible();
    CanEdit(false);
}

// Deliberately empty: a new row gets its object from AddObj, after AddBtnClick has made the row.
void TzkObjFrm::FillNewRow(bool)
{
}

// Adds a row and gives it an object. With 0 the user is offered the list to choose from; with an
// id the object is written straight away and no window opens.
void TzkObjFrm::AddObj(int AObjID)
{
    FFromButton = AObjID == 0;
    AddBtnClick();
    FFromButton = false;
    // Only a row still being edited whose ID is NewID is the one just added. Without this check a
    // failed addition would let SetObject overwrite the object of whatever row is current.
    if (!Editing(CDS_) || IntOf(CDS_, QStringLiteral("ID")) != NewID)
        return;
    // The list is offered only if the object may be changed, which the state of its editor tells.
    if (AObjID != 0)
        SetObject(AObjID);
    else if (!ObjIDEdit->ReadOnly() && ObjIDEdit->isEnabled())
        ChooseObjBtnClick();
}

// Opens the list of premises or of land plots on the current object. In view mode the list still
// opens, but for looking only, and nothing is taken from it.
void TzkObjFrm::ChooseObjBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int current = IntOf(CDS_, QStringLiteral("Obj_ID"));
    const bool choose = !ViewMode();
    const services::TReestrMenuItem* item
        = services::GetReestrItemByWorkName(ObjQN == 2 ? QStringLiteral("sAppartTable") : QStringLiteral("sLandTable"));
    // The choice comes back through shared records, so an earlier Choose is cleared before the
    // window opens; otherwise closing it without a choice could pass for one.
    services::SprChoice().Choose = false;
    const bool shown = ObjQN == 2 ? services::ShowAppartSpis(item, current, choose, {}, {})
                                  : services::ShowLandSpis(item, current, choose, {}, {});
    if (shown && choose && services::SprChoice().Choose && services::SprChoice().ID != 0) {
        // an empty row takes every object chosen, the first in place and each further one in a row of its own
        std::vector<int> ids;
        // Zero and repeated ids are dropped and the order kept: records 5, 7, 5, 0 give 5 and 7,
        // so 5 goes into the current row and 7 into a new one. A row that already has an object
        // skips this and takes only the single SprChoice id, so one object replaces another.
        if (current == 0)
            for (const services::tSprCommonRecord& r : services::SprChoiceRecords())
                if (r.ID != 0 && std::find(ids.begin(), ids.end(), r.ID) == ids.end())
                    ids.push_back(r.ID);
        if (ids.empty())
            ids.push_back(services::SprChoice().ID);
        SetObject(ids.front());
        // AddObj gets a nonzero id here, so it doesn't open the list again from within this
        // method.
        for (size_t i = 1; i < ids.size(); ++i)
            AddObj(ids[i]);
    }
    // The shared records are emptied on every path through here, chosen or not, so the next user
    // of them starts clean.
    services::ClearSprCommonRecord(services::SprChoice());
    services::SprChoiceRecords().clear();
}

// Writes the object's key and copies its number, address, area, use and category into the row for
// display. The row is left in edit state; posting is up to whoever acts next.
void TzkObjFrm::SetObject(int AObjID)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    if (!Editing(CDS_))
        CDS_->Edit();
    // When the id was typed, the field may already hold it, and an equal value isn't written a
    // second time.
    if (IntOf(CDS_, QStringLiteral("Obj_ID")) != AObjID)
        CDS_->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(AObjID);
    const char* shown[] = {"FullKNum", "ObjAdr", "S", "Descript", "KatZem"};
    // No object means no description either, so the five copied fields are cleared and the server
    // isn't asked.
    if (AObjID == 0) {
        for (const char* f : shown)
            CDS_->FieldByName(QString::fromLatin1(f)).Clear();
        CanEdit(false);
        return;
    }
    // land plots and premises in one read; the object's key is bound
    auto q = services::CreateTempDataSet(
        QStringLiteral("select coalesce(l.NormalKNum, a.NormalKNum) as FullKNum, cast(left(RepGetAdrStrEx(o.ID, 3, 0), 2048) as "
                       "varchar(2048)) "
                       "as ObjAdr, coalesce(l.Descript, a.Name) as Descript, coalesce(kz.Name, n.Name) as KatZem, "
                       "(select k.Val from AllKoefView k where k.Key_ID = o.ID and k.SpKoef_ID = 1 and k.Arenda_ID is null "
                       "and IsNull(k.BegDat, '19000101') <= GetTekDate() and IsNull(k.EndDat, '20790101') >= GetTekDate() "
                       "order by k.ID desc limit 1) as S "
                       "from (select cast(:ID as int) as ID) o left join Land l on l.ID = o.ID left join Appart a on a.ID = o.ID "
                       "left join KatZem z on z.ID = (select max(z1.ID) from KatZem z1 where z1.Key_ID = o.ID "
                       "and IsNull(z1.BegDat, '19000101') <= GetTekDate() and IsNull(z1.EndDat, '20790101') >= GetTekDate()) "
                       "left join SpKatZem kz on kz.ID = z.SpKatZem_ID left join SpNazn n on n.ID = a.SpNazn_ID"),
        true);
    // The query starts from a one-row table made of this id, and everything else is left-joined,
    // so one row comes back even for an id found neither in Land nor in Appart. Its nulls then
    // overwrite the previous object's values. Where both tables could answer, Land comes first.
    // Periods with an empty start or end count as open on that side: a category with no start that
    // ends next year is current today.
    q->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(AObjID)));
    q->Open();
    for (const char* f : shown)
        if (const db::TField* src = q->FindField(QString::fromLatin1(f)))
            CDS_->FieldByName(QString::fromLatin1(f)).SetValue(src->Value());
    CanEdit(false);
}

// ---------------------------------------------------------------------------------------------------------------------

void TzkObjFrm::FillViolationKinds()
{
    // Called by ReFillObjViolation while the list is still closed, so the kinds are copied from
    // the book once and later refills only change the marks.
    ViolationListCDS->CreateDataSet();
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("zkSpViolationCDS"));
    services::OpenDataSetIfClosed(&book);
    for (book.First(); !book.Eof(); book.Next()) {
        ViolationListCDS->Append();
        ViolationListCDS->FieldByName(QStringLiteral("ID")).SetValue(book.FieldByName(QStringLiteral("ID")).Value());
        ViolationListCDS->FieldByName(QStringLiteral("Name")).SetValue(book.FieldByName(QStringLiteral("Name")).Value());
        // Everything starts unticked; ReFillObjViolation sets the marks of the current object
        // right after.
        ViolationListCDS->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("N"));
        ViolationListCDS->Post();
    }
    forms::ApplyListDecl({.Columns = {{"Val", QStringLiteral("   !"), 4}, {"Name", QStringLiteral("Нарушение"), 40}}},
        *ViolationGrid->ActiveView(), *ViolationListCDS);
    ViolationGrid->ActiveView()->SetDataSet(ViolationListCDS.get());
}

// Rebuilds the marks for the current object from ViolationCDS. With kinds 1, 2, 3 in the list and
// violations 2 and 9, kind 2 becomes "Y", 1 and 3 "N", and 9 is appended as "Y" if the book knows
// it.
void TzkObjFrm::ReFillObjViolation()
{
    if (!ViolationCDS)
        return;
    if (!ViolationListCDS->Active())
        FillViolationKinds();
    // The kind under the cursor is remembered, because the loops below move through the whole
    // list; it is found again at the end, or else the first row is taken.
    const Variant current = ViolationListCDS->IsEmpty() ? Variant() : ViolationListCDS->FieldByName(QStringLiteral("ID")).Value();
    std::vector<int> kinds;
    // Without an object row kinds stays empty, and every mark therefore turns to "N" and doesn't
    // keep what the last object had.
    if (HasRows(CDS_)) {
        services::OpenDataSetIfClosed(ViolationCDS);
        for (ViolationCDS->First(); !ViolationCDS->Eof(); ViolationCDS->Next())
            kinds.push_back(ViolationCDS->FieldByName(QStringLiteral("zkSpViolation_ID")).AsInteger());
    }
    // Keeps the grid from following the cursor through each row of the loop; EnableControls at the
    // end shows the finished list.
    ViolationListCDS->DisableControls();
    for (ViolationListCDS->First(); !ViolationListCDS->Eof(); ViolationListCDS->Next()) {
        const int id = ViolationListCDS->FieldByName(QStringLiteral("ID")).AsInteger();
        const bool has = std::find(kinds.begin(), kinds.end(), id) != kinds.end();
        ViolationListCDS->Edit();
        ViolationListCDS->FieldByName(QStringLiteral("Val")).SetAsString(has ? QStringLiteral("Y") : QStringLiteral("N"));
        ViolationListCDS->Post();
    }
    // a kind the book still has but the list lacks comes ticked
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("zkSpViolationCDS"));
    for (int kind : kinds)
        if (!ViolationListCDS->Locate(QStringLiteral("ID"), Variant(int32_t(kind)))) {
            QString name;
            // The book is searched past its filter, so a kind hidden from new choices still gets
            // its name. A kind the book doesn't have at all is passed over.
            if (!services::LocateUnfiltered(&book, QStringLiteral("ID"), kind, [&] { name = Text(book, "Name"); }))
                continue;
            ViolationListCDS->Append();
            ViolationListCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(kind);
            ViolationListCDS->FieldByName(QStringLiteral("Name")).SetAsString(name);
            ViolationListCDS->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("Y"));
            ViolationListCDS->Post();
        }
    if (current.IsEmptyOrNull() || !ViolationListCDS->Locate(QStringLiteral("ID"), current))
        ViolationListCDS->First();
    ViolationListCDS->EnableControls();
}

// Brings the stored rows to the state asked for, then the mark in the list, then the object's
// flag. Asking for a state that already holds adds or deletes nothing.
void TzkObjFrm::TickViolation(int AKindID, bool ATicked)
{
    if (!ViolationCDS || !HasRows(CDS_) || ViewMode())
        return;
    // Needed before SetIsViolation at the end: it posts the same row with change logging off, and
    // typed values still open then would be posted without being logged for the server.
    if (Editing(CDS_))
        CDS_->Post();
    services::OpenDataSetIfClosed(ViolationCDS);
    const bool present = ViolationCDS->Locate(QStringLiteral("zkSpViolation_ID"), Variant(int32_t(AKindID)));
    if (!ATicked && present) {
        ViolationCDS->Delete();
    } else if (ATicked && !present) {
        // A key is drawn only when a row is really to be added. If none is given, the method
        // leaves before the mark changes, so list and data still agree.
        const int id = services::GetGenValue(QStringLiteral("zkViolation"), true);
        if (id == 0)
            return;
        ViolationCDS->Append();
        ViolationCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        ViolationCDS->FieldByName(QStringLiteral("zkObj_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
        ViolationCDS->FieldByName(QStringLiteral("zkSpViolation_ID")).SetAsInteger(AKindID);
        ViolationCDS->Post();
    }
    if (Editing(ViolationCDS))
        ViolationCDS->Post();
    // Only the mark of this one kind is rewritten; the others can't have changed, so no full
    // refill is needed.
    if (ViolationListCDS->Locate(QStringLiteral("ID"), Variant(int32_t(AKindID)))) {
        ViolationListCDS->Edit();
        ViolationListCDS->FieldByName(QStringLiteral("Val")).SetAsString(ATicked ? QStringLiteral("Y") : QStringLiteral("N"));
        ViolationListCDS->Post();
    }
    SetIsViolation();
}

// Sets the flag the objects grid is coloured by: "Y" if the current object has at least one
// violation row, "N" if none. The object's row must not be in edit state when this is called.
void TzkObjFrm::SetIsViolation()
{
    const QString now = ViolationCDS->IsEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    // An unchanged flag is left alone, so a second violation on the same object doesn't touch the
    // row again.
    if (Text(*CDS_, "IsViolation") == now)
        return;
    // a display mark of the row: it sends no change to the server
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS_);
    // The former setting is remembered and put back on both ways out, failure included; otherwise
    // later edits of the objects would go unlogged and never be sent.
    const bool logging = cds && cds->LogChanges();
    if (cds)
        cds->SetLogChanges(false);
    try {
        CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("IsViolation")).SetAsString(now);
        CDS_->Post();
    } catch (...) {
        // An edit left open by a failed post is cancelled while logging is still off, and the
        // error then goes on to the caller.
        if (Editing(CDS_))
            CDS_->Cancel();
        if (cds)
            cds->SetLogChanges(logging);
        throw;
    }
    if (cds)
        cds->SetLogChanges(logging);
}

// ---------------------------------------------------------------------------------------------------------------------

void TzkObjFrm::PhotoBtnClick()
{
    if (!PhotoCDS || !HasRows(CDS_) || !PhotoBtn->isEnabled())
        return;
    // The object's own edits are posted first, so that the photo window works on a settled row.
    if (Editing(CDS_))
        CDS_->Post();
    if (!PhotoFrm || FPhotoMode != FMode) {
        if (!PhotoFrm)
            PhotoFrm = std::make_unique<TzkPhotoFrm>(this);
        FPhotoMode = FMode;
    }
    // The window is kept between calls, so it is handed the current object and mode each time it
    // is shown.
    PhotoFrm->Init(CDS_, PhotoCDS, FMode);
    auto* photos = dynamic_cast<db::TClientDataSet*>(PhotoCDS);
    const bool wasOpen = PhotoCDS->Active();
    // Marks the place in the change log to return to if the user cancels. A closed set has no log
    // to mark, which -1 stands for.
    const int point = photos && wasOpen ? photos->SavePoint() : -1;
    if (PhotoFrm->ShowModal() == QDialog::Accepted || ViewMode() || !photos)
        return;
    // A row left half typed in the window is dropped before the log is wound back.
    if (Editing(PhotoCDS))
        PhotoCDS->Cancel();
    // With a mark, only the changes made in the window are undone: 3 changes before and 2 in it
    // leave the first 3. Without one the set was closed when the window opened, so all its changes
    // come from there and all are cancelled.
    if (point >= 0)
        photos->SetSavePoint(point);
    else
        photos->CancelUpdates();
}

void TzkObjFrm::AddPrescriptBtnClick()
{
    if (!PrescriptCDS || !HasRows(CDS_) || ViewMode())
        return;
    TChoosePrescriptTextFrm chooser(this);
    chooser.Init();
    if (chooser.ShowModal() != QDialog::Accepted)
        return;
    AddPrescriptFromTemplates(chooser.TemplateCDS());
}

// Makes one decision out of all the templates ticked, and returns false with nothing added if they
// can't be combined or no key is given.
bool TzkObjFrm::AddPrescriptFromTemplates(db::TDataSet& ATemplates)
{
    QStringList names;
    QString kindLines;
    Variant kind, withSum;
    int kinds = 0;
    for (ATemplates.First(); !ATemplates.Eof(); ATemplates.Next()) {
        if (Text(ATemplates, "IsChoose") != QLatin1String("Y"))
            continue;
        names << Text(ATemplates, "Name");
        const db::TField* k = ATemplates.FindField(QStringLiteral("zkSpPrescript_ID"));
        // Most of the work is in telling plain texts from templates that carry a kind: any number
        // of texts may be combined, but a decision has room for one kind only.
        if (k && !k->IsNull() && k->AsInteger() != 0) {
            kindLines += QStringLiteral(" - ") + Text(ATemplates, "Name") + QStringLiteral("\r\n");
            ++kinds;
            kind = k->Value();
            withSum = ATemplates.FieldByName(QStringLiteral("WithSum")).Value();
        }
    }
    // Checked before anything is written. Texts A and C with one kind B give "A / B / C" of kind
    // B; two templates with a kind are refused, and the message lists them.
    if (kinds > 1) {
        ui::ShowErrorMsg(QStringLiteral("Одновременное использование следующих решений запрещено:\r\n") + kindLines);
        return false;
    }
    if (Editing(CDS_))
        CDS_->Post();
    const int id = services::GetGenValue(QStringLiteral("zkPrescript"), true);
    if (id == 0)
        return false;
    services::OpenDataSetIfClosed(PrescriptCDS);
    // The new row isn't posted here, so the user can go on filling in the remaining fields of the
    // decision.
    PrescriptCDS->Append();
    PrescriptCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    PrescriptCDS->FieldByName(QStringLiteral("zkObj_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
    PrescriptCDS->FieldByName(QStringLiteral("PrescriptText")).SetAsString(names.join(QStringLiteral(" / ")));
    // With plain texts alone, the kind and WithSum stay as the new row has them.
    if (!kind.IsEmptyOrNull()) {
        PrescriptCDS->FieldByName(QStringLiteral("zkSpPrescript_ID")).SetValue(kind);
        PrescriptCDS->FieldByName(QStringLiteral("WithSum")).SetValue(withSum);
    }
    SetPrescriptSumVisible();
    CanEdit(false);
    return true;
}

void TzkObjFrm::DelPrescriptBtnClick()
{
    // Deleting moves the cursor to another decision or leaves none, so the panels and buttons have
    // to be worked out again afterwards.
    if (HasRows(PrescriptCDS))
        PrescriptCDS->Delete();
    SetPrescriptSumVisible();
    CanEdit(false);
}

// Serves two links of the same decision, its own document and the one that revokes it; ARevoked
// picks the trio of key, number and date fields.
void TzkObjFrm::ChoosePrescriptDoc(bool ARevoked)
{
    if (!HasRows(PrescriptCDS))
        return;
    const char* idField = ARevoked ? "RevokedDocs_ID" : "Docs_ID";
    const bool linked = IntOf(PrescriptCDS, QString::fromLatin1(idField)) != 0;
    // Without the right to choose, the window is still worth opening for a document already
    // linked; with neither, there is nothing to show. Each link takes its right from its own
    // control.
    const bool choose = !ViewMode() && (ARevoked ? RevokedDocBtn->isEnabled() : !PrescriptDocEdit->ReadOnly());
    if (!choose && !linked)
        return;
    services::TChooseDocument a;
    // Comes before the assignments below, so that they have the last word over whatever it fills
    // in.
    BasisDocChoice(a);
    a.Master = PrescriptCDS;
    a.Choose = choose;
    a.IDField = QString::fromLatin1(idField);
    a.NumberField = ARevoked ? QStringLiteral("RevokedNDoc") : QStringLiteral("NDoc");
    a.DateField = ARevoked ? QStringLiteral("RevokedDDoc") : QStringLiteral("DDoc");
    a.TypeField.clear();
    a.InitID = IntOf(PrescriptCDS, QString::fromLatin1(idField));
    services::ChooseDocument(a);
    SetPrescriptSumVisible();
    CanEdit(false);
}

// Clears key, number and date together, so that no number is left showing for a document that is
// no longer linked.
void TzkObjFrm::DelRevokedDocBtnClick()
{
    if (!HasRows(PrescriptCDS) || !RevokedDocDelBtn->isEnabled())
        return;
    services::ClearDocLink(
        PrescriptCDS, QStringLiteral("RevokedDocs_ID"), QStringLiteral("RevokedNDoc"), QStringLiteral("RevokedDDoc"));
    SetPrescriptSumVisible();
    CanEdit(false);
}

// An empty value counts as 0, which makes AddObj offer the list just as the button would. Other
// names go to the base window.
void TzkObjFrm::SetValue(const QString& AName, const Variant& AValue)
{
    // the card adds the object it was opened from
    if (AName == QLatin1String("AddObj"))
        AddObj(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger());
    else
        IOwningWindow::SetValue(AName, AValue);
}

// Works out from the current decision which panels show and whether its revocation can be edited.
// It has to be called whenever another decision becomes current or its kind, revocation or
// document changes.
void TzkObjFrm::SetPrescriptSumVisible()
{
    const bool any = HasRows(PrescriptCDS);
    const bool withSum = any && Text(*PrescriptCDS, "CalcWithSum") == QLatin1String("Y");
    SumPanel->setVisible(withSum);
    PaySumPanel->setVisible(withSum);
    const bool revoked = any && Text(*PrescriptCDS, "IsRevoked") == QLatin1String("Y");
    RevokedPanel->setVisible(revoked);
    const bool editable = any && !ViewMode();
    RevokedDatEdit->SetReadOnly(!(editable && revoked));
    RevokedDocBtn->setEnabled(editable && revoked);
    // Removing the link also needs a link to remove; choosing one needs only a revoked decision
    // that may be edited.
    RevokedDocDelBtn->setEnabled(editable && revoked && IntOf(PrescriptCDS, QStringLiteral("RevokedDocs_ID")) != 0);
}

// Both arguments are ignored: what may be edited follows from the mode and from whether there are
// objects and decisions at all.
void TzkObjFrm::ApplyEditable(bool, bool)
{
    const bool objects = HasRows(CDS_);
    const bool editable = !ViewMode() && objects;
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {ObjIDEdit, PrimEdit, MeasureMadeEdit,
             ToolsMeasureEdit, MeasureSEdit, MeasureSpecNotesEdit, InspectionPrimEdit, ViolationTextEdit, FineSumEdit})
        e->SetReadOnly(!editable);
    DelBtn->setEnabled(editable);
    // These two stay usable in view mode, because the click handlers behind them open their
    // windows for looking only.
    PhotoBtn->setEnabled(objects);
    ChooseObjBtn->setEnabled(objects);
    ObjCardBtn->setEnabled(IntOf(CDS_, QStringLiteral("Obj_ID")) != 0);
    // The decision's editors need an editable object and a decision; adding one, further down,
    // needs only the object.
    const bool prescripts = editable && HasRows(PrescriptCDS);
    for (ui::TOrmelDataEditor* e :
        std::initializer_list<ui::TOrmelDataEditor*> {PrescriptTypeEdit, PrescriptTextEdit, SumEdit, SumPEdit, ExpiryDatEdit,
            ExecutionTextEdit, PaySumEdit, PaySumPEdit, ExecutionDatEdit, PrescriptPrimEdit, IsRevokedEdit})
        e->SetReadOnly(!prescripts);
    PrescriptDocEdit->SetReadOnly(!prescripts);
    // In view mode the editor stays enabled if a document is linked, so that it can still be
    // opened; being read-only, it doesn't let ChoosePrescriptDoc replace the link.
    PrescriptDocEdit->setEnabled(prescripts || IntOf(PrescriptCDS, QStringLiteral("Docs_ID")) != 0);
    // Comes after the loop above because the revocation controls need a stricter rule than the
    // other editors of the decision.
    SetPrescriptSumVisible();
    AddPrescriptBtn->setEnabled(editable);
    DelPrescriptBtn->setEnabled(prescripts);
}

} // namespace ormel::client::details
