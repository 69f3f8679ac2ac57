// The property object card's commands beyond its own steps: the rest of the operations menu, the history menu,
// the cadastral number's copy and paste, and the memo windows.
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/UserOperForm.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace ormel::client::objects {

namespace {

int RecordID(const db::TDataSet* ACDS)
{
    if (!ACDS || !ACDS->Active() || ACDS->IsEmpty())
        return 0;
    const db::TField& f = ACDS->FieldByName(QStringLiteral("ID"));
    return f.IsNull() ? 0 : f.AsInteger();
}

QAction* NamedAction(QMenu& AMenu, const char* AName, const QString& ACaption, QAction* ABefore = nullptr)
{
    auto* a = new QAction(ACaption, &AMenu);
    a->setObjectName(QString::fromLatin1(AName));
    ABefore ? AMenu.insertAction(ABefore, a) : AMenu.addAction(a);
    return a;
}

} // namespace

void TAppartCardFrm::InstallCommands()
{
    QMenu* operations = AutoBtn->menu();
    // after the register change, before the files
    QAction* filesSeparator = nullptr;
    const QList<QAction*> items = operations->actions();
    if (const qsizetype at = items.indexOf(FilesItem); at > 0 && items.at(at - 1)->isSeparator())
        filesSeparator = items.at(at - 1);
    NSyncAdrSubObj = NamedAction(*operations, "NSyncAdrSubObj",
        QStringLiteral("Синхронизировать адреса объектов данного здания/помещения/ИК"), filesSeparator);
    NAddAsLand = NamedAction(
        *operations, "NAddAsLand", QStringLiteral("Добавить карточку ЗУ (на основе данной карточки)"), filesSeparator);
    operations->addSeparator();
    ChangesItem = NamedAction(*operations, "ChangesItem", QStringLiteral("Записи об изменениях"));
    ProtocolItem = NamedAction(*operations, "ProtocolItem", QStringLiteral("Показать протокол операций"));
    AuditItem = NamedAction(*operations, "AuditItem", QStringLiteral("Показать протокол аудита изменений карточки"));
    QObject::connect(NSyncAdrSubObj, &QAction::triggered, this, [this] { NSyncAdrSubObjClick(); });
    QObject::connect(NAddAsLand, &QAction::triggered, this, [this] { NAddAsLandClick(); });
    QObject::connect(ChangesItem, &QAction::triggered, this, [this] { ChangesItemClick(); });
    QObject::connect(ProtocolItem, &QAction::triggered, this, [this] { ProtocolItemClick(); });
    QObject::connect(AuditItem, &QAction::triggered, this, [this] { AuditItemClick(); });
    QObject::connect(operations, &QMenu::aboutToShow, this, [this] { OperationPopupMenuPopup(); });
    QObject::connect(UserOperBtn, &QPushButton::clicked, this, [this] { UserOperBtnClick(); });

    // "История": the objects this one came from, those made from it, and its names
    HistMenu = new QMenu(HistBtn);
    HistMenu->setObjectName(QStringLiteral("HistMenu"));
    HistN = NamedAction(*HistMenu, "HistN", QStringLiteral("Предыдущие объекты"));
    N2 = NamedAction(*HistMenu, "N2", QStringLiteral("Следующие объекты"));
    HistMenu->addSeparator();
    NHistName = NamedAction(*HistMenu, "NHistName", QStringLiteral("История наименований"));
    QObject::disconnect(HistBtn, &QPushButton::clicked, nullptr, nullptr);
    HistBtn->setMenu(HistMenu);
    QObject::connect(HistN, &QAction::triggered, this, [this] { HistNClick(); });
    QObject::connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    QObject::connect(NHistName, &QAction::triggered, this, [this] { NHistNameClick(); });
    QObject::connect(HistMenu, &QMenu::aboutToShow, this, [this] { HistMenuPopup(); });

    // the number editors' own menu: the whole number copied, a part pasted into the editor it was opened on
    for (ui::TOrmelDataEditor* e :
        {AreaDBEdit, static_cast<ui::TOrmelDataEditor*>(KvartalDBLEdit), KNumDBEdit, KNum2DBEdit, KNum3DBEdit}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& APos) {
            QMenu m;
            m.setObjectName(QStringLiteral("KNumPM"));
            QAction* copy = NamedAction(m, "KNumPM_Copy", QStringLiteral("Копировать"));
            QAction* paste = NamedAction(m, "KNumPM_Paste", QStringLiteral("Вставить"));
            paste->setEnabled(KNumPMPopup());
            QObject::connect(copy, &QAction::triggered, this, [this] { KNumPM_CopyClick(); });
            QObject::connect(paste, &QAction::triggered, this, [this, e] { KNumPM_PasteClick(e); });
            m.exec(e->mapToGlobal(APos));
        });
    }
}

void TAppartCardFrm::InstallMemoWindows()
{
    // a memo opens in a window of its own on a double click; its inner widgets exist once it is bound
    for (ui::TOrmelDataEditor* memo :
        {static_cast<ui::TOrmelDataEditor*>(LocationDBEdit), static_cast<ui::TOrmelDataEditor*>(PrimDBEdit),
            static_cast<ui::TOrmelDataEditor*>(OtherInfoDBEdit), static_cast<ui::TOrmelDataEditor*>(NaznPrimDBEdit),
            static_cast<ui::TOrmelDataEditor*>(KNumPrimMemo), static_cast<ui::TOrmelDataEditor*>(FullNameDBEdit), NKarDBEdit})
        if (memo) {
            memo->installEventFilter(this);
            for (QWidget* w : memo->findChildren<QWidget*>())
                w->installEventFilter(this);
        }
}

bool TAppartCardFrm::DBMemoDblClick(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::MouseButtonDblClick || !AObject->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(AObject);
    const std::pair<ui::TOrmelDataEditor*, const char*> memos[] = {
        {LocationDBEdit, "Расположение/Литеры/Номера на плане"},
        {PrimDBEdit, "Примечание"},
        {OtherInfoDBEdit, "Доп. информация"},
        {NaznPrimDBEdit, "Примечание к назначению"},
        {KNumPrimMemo, "Примечание к номеру"},
        {FullNameDBEdit, "Полное наименование"},
        {NKarDBEdit, "№ карточки"},
    };
    for (const auto& [memo, caption] : memos)
        if (memo && (memo == w || memo->isAncestorOf(w))) {
            ui::EditDBMemoInWindow(*memo, QString::fromUtf8(caption));
            if (memo == static_cast<ui::TOrmelDataEditor*>(KNumPrimMemo))
                RefreshKNumPrimBtn();
            return true;
        }
    return false;
}

void TAppartCardFrm::OperationPopupMenuPopup()
{
    const int reestr = RecordReestr();
    NSyncAdrSubObj->setVisible(CanEmbedDetailForm(QStringLiteral("GRoom")));
    NAddAsLand->setVisible(InReestrItem(reestr, "sAppart"));
    const bool grand = services::HasServices()
        && (services::Services().UserID == 1
            || services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin));
    AuditItem->setVisible(grand);
    NAddAsLand->setEnabled(services::HasServices() && services::CheckReestrOperRight(CDS, 20, 3, -1, false, false));
    ChangesItem->setEnabled(DetailDialogAvailable(*this, "Changes"));
    ProtocolItem->setEnabled(DetailDialogAvailable(*this, "UserOper"));
}

void TAppartCardFrm::NSyncAdrSubObjClick()
{
    if (const int id = RecordID(CDS))
        services::SyncSubObjAdr(id, DetailDataSet(QStringLiteral("GRoom")), true);
}

void TAppartCardFrm::NAddAsLandClick()
{
    if (const int id = RecordID(CDS))
        services::AddObjAsLand(id);
}

void TAppartCardFrm::ChangesItemClick()
{
    ShowCardDetailModal(*this, QStringLiteral("Changes"));
}

void TAppartCardFrm::ProtocolItemClick()
{
    ShowRecordChangeProtocol(CDS, Mode());
}

void TAppartCardFrm::UserOperBtnClick()
{
    ProtocolItemClick();
}

void TAppartCardFrm::AuditItemClick()
{
    if (const int id = RecordID(CDS))
        services::ShowAuditProtocol(id);
}

void TAppartCardFrm::HistMenuPopup()
{
    HistN->setEnabled(HistBtn->isEnabled());
}

void TAppartCardFrm::HistNClick()
{
    if (HistBtn->isEnabled())
        ShowCardDetailModal(*this, QStringLiteral("Hist"));
}

void TAppartCardFrm::N2Click()
{
    const int id = RecordID(CDS);
    if (id == 0)
        return;
    services::ShowAppartSpis(services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), 0, false,
        QStringLiteral("Exists(select ID From Hist Where Key_ID=M.ID And Hist_ID=") + QString::number(id) + QLatin1Char(')'),
        QStringLiteral("Все объекты, преобразованные из данного"));
}

void TAppartCardFrm::NHistNameClick()
{
    ShowCardDetailModal(*this, QStringLiteral("NameHist"));
}

bool TAppartCardFrm::KNumPMPopup() const
{
    return KvartalDBLEdit->isEnabled() && !KvartalDBLEdit->ReadOnly();
}

void TAppartCardFrm::KNumPM_CopyClick()
{
    QApplication::clipboard()->setText(FullKNum());
}

void TAppartCardFrm::KNumPM_PasteClick(ui::TOrmelDataEditor* AEditor)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const QString text = QApplication::clipboard()->text();
    const auto put = [this](const char* AField, const Variant& AValue) {
        if (CDS->State() == db::dsBrowse)
            CDS->Edit();
        CDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
    };
    if (AEditor == KvartalDBLEdit) {
        // the quarter by its name as the register writes it
        db::TDataSet& quarters = services::RefBookDataSet(QStringLiteral("SpKvartalCDS"));
        if (quarters.Locate(QStringLiteral("Name"), Variant(text.trimmed())))
            put("SpKvartal_ID", quarters.FieldByName(QStringLiteral("ID")).Value());
    } else if (AEditor == KNumDBEdit)
        put("KNum", Variant(text));
    else if (AEditor == KNum2DBEdit)
        put("KNum2", Variant(text));
    else if (AEditor == KNum3DBEdit)
        put("KNum3", Variant(text));
}

} // namespace ormel::client::objects
