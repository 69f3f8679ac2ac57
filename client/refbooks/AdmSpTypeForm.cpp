/*
 * Shows the caller's data set of register types in a read-only grid and edits the current row
 * through two bound editors under it. Init attaches that data set to FDS, opens a second one for
 * the identification list and installs a handler that refilters the list when the current row
 * changes. Edits stay in the caller's data set until SaveBtnClick applies them or CloseQuery saves
 * or drops them. In choose mode the edit panel is hidden and SelBtn ends the form with kYes,
 * leaving the data set's cursor on the chosen row.
 */
#include "client/refbooks/AdmSpTypeForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TAdmSpTypeFrm, &TAdmSpTypeFrm::Init);

namespace {

using namespace forms;

// The result SelBtn passes to done(), by which the caller can tell a choice from a plain close.
constexpr int kYes = 6;

} // namespace

TAdmSpTypeFrm::TAdmSpTypeFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TAdmSpTypeFrm;
    setObjectName(QStringLiteral("AdmSpTypeFrm"));
    setWindowTitle(QStringLiteral("Отождествление реестров"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(CollapseBtn), QStringLiteral("Свернуть все")),
                    Button(ORMEL_MEMBER(ExpandBtn), QStringLiteral("Развернуть все")), Label(QString()).WithStretch(1)}),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
                {Label(QStringLiteral("Отождествлен с")), Custom(ORMEL_MEMBER(AdmMainType_IDEdit)),
                    Label(QStringLiteral("Наименование пункта меню")), Custom(ORMEL_MEMBER(MenuNameEdit))}),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(SelBtn), QStringLiteral("Выбрать  ")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    // Build creates the widgets and fills the member pointers named in the layout, so nothing
    // above this line may dereference them.
    Build(*this, layout, this);
    cxGridDBTableView = cxGrid->ActiveView();
    services::SetupGridView(*cxGridDBTableView);
    cxGridDBTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDS = std::make_unique<db::TDataSource>();
    // Both editors share one source, which has no data set yet; Init supplies the data set and the
    // field names.
    AdmMainType_IDEdit->SetDataSource(FDS.get());
    MenuNameEdit->SetDataSource(FDS.get());
    resize(760, 620);
    connect(CollapseBtn, &QPushButton::clicked, cxGridDBTableView, &QTreeView::collapseAll);
    connect(ExpandBtn, &QPushButton::clicked, cxGridDBTableView, &QTreeView::expandAll);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(SelBtn, &QPushButton::clicked, this, [this] { done(kYes); });
}

TAdmSpTypeFrm::~TAdmSpTypeFrm()
{
    // FDS is a member and is destroyed before the base class deletes the child widgets, so the
    // editors must let go of it here or they would hold a dangling pointer.
    AdmMainType_IDEdit->SetDataSource(nullptr);
    MenuNameEdit->SetDataSource(nullptr);
}

bool TAdmSpTypeFrm::Init(bool AForChoose, QString ReestrFieldName, db::TDataSet* SpTypes, db::TDataSet* Chosen)
{
    // The right is checked before any member is touched, so a refused call leaves the form
    // unbound.
    if (!services::CheckAdmOperRight(100, false)) {
        services::ShowWarning(QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!"));
        return false;
    }
    if (!SpTypes)
        throw EOrmelError(QStringLiteral("Не передан набор данных реестров"));
    ForChoose = AForChoose;
    CDS = SpTypes;
    services::OpenDataSetIfClosed(CDS, false, true);
    FDS->SetDataSet(CDS);
    AdmMainType_IDEdit->SetDataField(QStringLiteral("AdmMainType_ID"));
    MenuNameEdit->SetDataField(QStringLiteral("MenuName"));
    // The list needs a data set of its own: a filter set on CDS would also hide rows from the
    // grid. It is created once and kept if Init runs again.
    if (!LookupCDS) {
        LookupCDS = std::make_unique<TOrmelClientDataSet>();
        LookupCDS->SetName(QStringLiteral("LookupCDS"));
        if (auto* source = dynamic_cast<db::TClientDataSet*>(CDS)) {
            LookupCDS->SetProviderName(source->ProviderName());
            LookupCDS->SetRemoteServer(source->RemoteServer());
        }
    }
    services::OpenDataSetIfClosed(LookupCDS.get());
    AdmMainType_IDEdit->SetListSource(LookupCDS.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    TListDecl decl {.StorageName = QStringLiteral("Отождествление реестров"),
        .Columns
        = {{"Name", QStringLiteral("Наименование реестра"), 40}, {"AdmMainType_ID", QStringLiteral("Отождествлен с"), 12},
            {"MenuName", QStringLiteral("Наименование пункта меню"), 30}}};
    // The category column is declared only when the data has that field; without it the grid stays
    // ungrouped.
    if (Fld(CDS, "AdmSpCategory_ID"))
        decl.Columns.push_back({"AdmSpCategory_ID", QStringLiteral("Категория"), 10});
    ApplyListDecl(decl, *cxGridDBTableView, *CDS);
    const int category = cxGridDBTableView->Model().ColumnOfField(QStringLiteral("AdmSpCategory_ID"));
    if (category >= 0)
        cxGridDBTableView->DataController().SetGroupColumns({category});
    cxGridDBTableView->expandAll();
    SelBtn->setVisible(ForChoose);
    if (ForChoose) {
        setWindowTitle(QStringLiteral("Список реестров"));
        EditPanel->hide();
        SaveBtn->hide();
        cxGridDBTableView->collapseAll();
        // The last row of Chosen decides where the list opens. With IDs 3, 7 and 12 in Chosen and
        // its cursor on 3, the list goes to 12 and the bookmark puts the cursor back on 3.
        if (Chosen && Chosen->Active() && !Chosen->IsEmpty() && !ReestrFieldName.isEmpty()) {
            const db::TBookmark mark = Chosen->GetBookmark();
            Chosen->Last();
            const int current = Chosen->FieldByName(ReestrFieldName).AsInteger();
            Chosen->GotoBookmark(mark);
            LocateByID(CDS, current, QStringLiteral("ID"), QString(), false);
        }
    }
    // the identification list follows the current type
    FDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // A null field means that the record as a whole changed, such as after a move to another
        // row; edits of a single field don't refilter the list.
        if (!AField)
            LimitIdentificationList();
    };
    // The handler was installed after the data set was attached and positioned, so the first row
    // needs this explicit call.
    LimitIdentificationList();
    return true;
}

QString TAdmSpTypeFrm::IdentificationFilter() const
{
    // With no current row the filter asks for ID -1, which keeps ordinary rows out of the list.
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return QStringLiteral("ID = -1");
    const db::TField* category = Fld(CDS, "AdmSpCategory_ID");
    // A row with ID 17 in category 4 gives (AdmSpCategory_ID = 4) and (ID <> 17) and the NoMain
    // test. A missing or null category is written as -1. NoMain is tested for Null separately so
    // that rows without a value stay candidates.
    const QString c = category && !category->IsNull() ? QString::number(category->AsInteger()) : QStringLiteral("-1");
    return QStringLiteral("(AdmSpCategory_ID = ") + c + QStringLiteral(") and (ID <> ")
        + QString::number(CDS->FieldByName(QStringLiteral("ID")).AsInteger())
        + QStringLiteral(") and ((NoMain is Null) or (NoMain <> 'Y'))");
}

void TAdmSpTypeFrm::LimitIdentificationList()
{
    if (!LookupCDS || !LookupCDS->Active())
        return;
    const QString filter = IdentificationFilter();
    // Repeated notifications for the same row build the same text, and the list is then not
    // filtered again.
    if (LookupCDS->Filter() != filter) {
        LookupCDS->SetFilter(filter);
        LookupCDS->SetFiltered(true);
    }
}

bool TAdmSpTypeFrm::SaveBtnClick()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    if (!cds)
        return false;
    bool saved = true;
    try {
        // The row being edited is posted first, so that its values are among the changes that
        // ApplyCDS sends. With nothing modified the apply is skipped and the save counts as
        // successful.
        PostDataSetWithDetails(CDS);
        if (IsDataSetModified(CDS))
            saved = services::ApplyCDS(cds);
    } catch (const EAbort&) {
        return false;
    }
    // The form closes only when no change is left, so CloseQuery has nothing to ask about.
    if (saved && !IsDataSetModified(CDS))
        close();
    return saved;
}

bool TAdmSpTypeFrm::CloseQuery()
{
    // Choose mode skips the question, since it offers no editing of its own.
    if (!ForChoose && IsDataSetModified(CDS)) {
        const int answer = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        // Answers are numbered from 1 in button order: 1 saves, 2 drops the changes, and anything
        // else keeps the form open. A failed or aborted save also keeps it open, so the edits are
        // not lost.
        if (answer == 1) {
            auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
            try {
                PostDataSetWithDetails(CDS);
                if (!cds || !services::ApplyCDS(cds) || IsDataSetModified(CDS))
                    return false;
            } catch (const EAbort&) {
                return false;
            }
        } else if (answer == 2) {
            // The data set belongs to the caller and outlives the form, so refused edits must be
            // undone here and not just left behind.
            CancelDataSetUpdates(CDS);
        } else {
            return false;
        }
    }
    return TOrmelForm::CloseQuery();
}

} // namespace ormel::client::refbooks
