#include "client/objects/LandCardCommands.h"

#include "client/objects/CardDetailDialog.h"
#include "client/objects/IoLogObjForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/LandIFNSForm.h"
#include "client/objects/ObjDoljaForm.h"
#include "client/objects/UserOperForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/plugins/PluginMenus.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace ormel::client::objects {

namespace {

bool ViewRight(TLandCardFrm& ACard, const char* ATable)
{
    bool perRecord = false;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QString::fromLatin1(ATable), -1, true, perRecord, false);
}

QString KvartalName(TLandCardFrm& ACard)
{
    const db::TField* f = ACard.CDS ? ACard.CDS->FindField(QStringLiteral("SpKvartal_id")) : nullptr;
    if (!f || f->IsNull())
        return {};
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpKvartalCDS"));
    if (!book.Active())
        return {};
    const Variant name = book.Lookup(QStringLiteral("ID"), f->Value(), QStringLiteral("Name"));
    return name.IsEmptyOrNull() ? QString() : name.AsString();
}

QString FieldText(TLandCardFrm& ACard, const char* AName)
{
    const db::TField* f = ACard.CDS ? ACard.CDS->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

void PasteKNum(TLandCardFrm& ACard, bool AIntoKvartal)
{
    if (!ACard.IsEditMode() || !ACard.CDS || !ACard.KvartalDBLEdit->isEnabled() || ACard.KvartalDBLEdit->ReadOnly())
        return;
    const QString text = QApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    if (ACard.CDS->State() != db::dsEdit && ACard.CDS->State() != db::dsInsert)
        ACard.CDS->Edit();
    if (AIntoKvartal) {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpKvartalCDS"));
        const Variant id = book.Active() ? book.Lookup(QStringLiteral("Name"), Variant(text), QStringLiteral("ID")) : Variant();
        if (!id.IsEmptyOrNull())
            ACard.CDS->FieldByName(QStringLiteral("SpKvartal_id")).SetValue(id);
    } else
        ACard.CDS->FieldByName(QStringLiteral("KNum")).SetAsString(text);
}

} // namespace

bool ShowLandDetailModal(TLandCardFrm& ACard, const QString& AAlias)
{
    return ShowCardDetailModal(ACard, AAlias);
}

bool ShowLandIFNS(TLandCardFrm& ACard)
{
    auto* rows = dynamic_cast<db::TClientDataSet*>(ACard.CDS);
    if (!rows || !rows->Active())
        return false;
    const bool editing = rows->State() == db::dsEdit || rows->State() == db::dsInsert;
    if (editing && ACard.IsEditMode())
        rows->Post(); // the save point below holds the card's own edits
    const int savePoint = rows->SavePoint();
    T_LandIFNSFrm dlg(&ACard);
    dlg.Init(rows, ACard.Mode());
    const bool ok = dlg.ShowModal() == QDialog::Accepted; // the editors wrote their values as the focus left them
    if (!ok && ACard.IsEditMode()) {
        if (rows->State() == db::dsEdit || rows->State() == db::dsInsert)
            rows->Cancel();
        rows->SetSavePoint(savePoint);
    }
    return ok;
}

QString CopyKNumText(const QString& AArea, const QString& AKvartal, const QString& AKNum)
{
    QString number = AKNum.trimmed();
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    QString full = AArea + AKvartal + number;
    full.remove(QRegularExpression(QStringLiteral("\\s")));
    return full;
}

QString LandFullKNumText(TLandCardFrm& ACard)
{
    return FieldText(ACard, "Area") + KvartalName(ACard) + FieldText(ACard, "KNum");
}

void FillLandOperationsMenu(TLandCardFrm& ACard, QMenu& AMenu)
{
    // the plug-ins' items live as long as the card and come after its own
    QList<QAction*> plugins;
    for (QAction* a : AMenu.actions())
        if (dynamic_cast<plugins::TPluginMenuItem*>(a)) {
            plugins << a;
            AMenu.removeAction(a);
        }
    AMenu.clear();
    // the treasury items stay out: they would do nothing here, the movement in the treasury is kept by the
    // right holders' window and its treasury master
    if (forms::DetailFormClassRegistered(QStringLiteral("T_FilesFrm"))) {
        QAction* files = AMenu.addAction(QStringLiteral("Прикрепленные файлы"));
        files->setEnabled(ViewRight(ACard, "Files"));
        QObject::connect(files, &QAction::triggered, &ACard, [&ACard] { ShowLandDetailModal(ACard, QStringLiteral("Files")); });
    }
    QAction* base = AMenu.addAction(QStringLiteral("Принадлежность к базе данных"));
    QObject::connect(base, &QAction::triggered, &ACard, [&ACard] {
        const int before = services::GetCDSBaseID(ACard.CDS, 0);
        services::ShowBaseFrm(ACard.CDS, ACard.OrmelProperties().Reestr(), ACard.Mode());
        if (const int after = services::GetCDSBaseID(ACard.CDS, 0); ACard.IsEditMode() && after != before)
            ACard.CheckBaseChangeNReestr(after);
    });
    QAction* ifns = AMenu.addAction(QStringLiteral("Выгрузить в ИФНС"));
    QObject::connect(ifns, &QAction::triggered, &ACard, [&ACard] { ShowLandIFNS(ACard); });
    if (services::ArcViewDbfDllExists()) {
        QAction* arcView = AMenu.addAction(QStringLiteral("Выгрузить в ArcView"));
        QObject::connect(arcView, &QAction::triggered, &ACard,
            [&ACard] { services::ExportToArcView(KvartalName(ACard) + FieldText(ACard, "KNum")); });
    }
    if (services::IoLogObjTableExists()) {
        AMenu.addSeparator();
        QAction* exchange = AMenu.addAction(QStringLiteral("Информационный обмен"));
        QObject::connect(exchange, &QAction::triggered, &ACard, [&ACard] {
            if (ACard.CDS && ACard.CDS->Active() && !ACard.CDS->IsEmpty())
                ShowIoLogObj(ACard.CDS, ACard.Mode(), QStringLiteral("Land"), &ACard);
        });
    }
    AMenu.addSeparator();
    QAction* changes = AMenu.addAction(QStringLiteral("Записи об изменениях"));
    changes->setEnabled(ViewRight(ACard, "Changes"));
    QObject::connect(changes, &QAction::triggered, &ACard, [&ACard] { ShowLandDetailModal(ACard, QStringLiteral("Changes")); });
    QAction* log = AMenu.addAction(QStringLiteral("Показать протокол операций"));
    QObject::connect(log, &QAction::triggered, &ACard, [&ACard] { ShowLandChangeLog(ACard); });
    if (services::HasServices()
        && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin)) {
        QAction* audit = AMenu.addAction(QStringLiteral("Показать протокол аудита изменений карточки"));
        QObject::connect(audit, &QAction::triggered, &ACard, [&ACard] {
            if (const int id = FieldInt(ACard.CDS, "ID"))
                services::ShowAuditProtocol(id);
        });
    }
    const auto& hooks = forms::CardOperationHooks();
    if (hooks.ZerevAvailable && hooks.ZerevAvailable() && hooks.ImportLandFromZEREV) {
        QAction* zerev = AMenu.addAction(QStringLiteral("Поиск и импорт ЗУ из VADAZ"));
        zerev->setObjectName(QStringLiteral("ZerevImportItem"));
        zerev->setEnabled(ACard.Mode() == 3);
        QObject::connect(zerev, &QAction::triggered, &ACard, [&ACard] {
            if (const auto& import = forms::CardOperationHooks().ImportLandFromZEREV)
                import(ACard, ACard.ZEREV_ID);
        });
    }
    AMenu.addActions(plugins);
}

void InstallLandHistoryMenu(TLandCardFrm& ACard)
{
    // "История": the plots this one came from (also the button's own click) and those made from it
    auto* menu = new QMenu(ACard.HistBtn);
    menu->setObjectName(QStringLiteral("HistMenu"));
    QAction* before = menu->addAction(QStringLiteral("Предыдущии ЗУ"));
    before->setObjectName(QStringLiteral("HistN"));
    menu->setDefaultAction(before);
    QAction* next = menu->addAction(QStringLiteral("Следующие ЗУ"));
    next->setObjectName(QStringLiteral("NextLandN"));
    QObject::connect(before, &QAction::triggered, &ACard, [&ACard] {
        if (ACard.HistBtn->isEnabled())
            ShowLandDetailModal(ACard, QStringLiteral("Hist"));
    });
    QObject::connect(next, &QAction::triggered, &ACard, [&ACard] { ACard.NextLandsClick(); });
    QObject::connect(menu, &QMenu::aboutToShow, &ACard, [&ACard, before] { before->setEnabled(ACard.HistBtn->isEnabled()); });
    ACard.HistBtn->setMenu(menu);
    ACard.HistMenu = menu;

    // the public cadastral map of the plot's full number
    auto* map = new QMenu(ACard.RosReestrInfoBtn);
    map->setObjectName(QStringLiteral("RosReestrPM"));
    QObject::connect(map->addAction(QStringLiteral("Данные сервиса публичной кадастровой карты Росреестра")), &QAction::triggered,
        &ACard, [&ACard] { services::ShowRosReestrLandData(LandFullKNumText(ACard), FieldInt(ACard.CDS, "ID"), 0, 0); });
    QObject::connect(map->addAction(QStringLiteral("Показать на карте (публичная кадастровая карта Росреестра)")),
        &QAction::triggered, &ACard, [&ACard] {
            QString url;
            if (services::GetRosreestrMapUrl(LandFullKNumText(ACard), url) && !url.isEmpty())
                QDesktopServices::openUrl(QUrl(url));
        });
    ACard.RosReestrInfoBtn->setMenu(map);
    ACard.RosReestrPM = map;
}

void ShowLandChangeLog(TLandCardFrm& ACard)
{
    ShowRecordChangeProtocol(ACard.CDS, ACard.Mode());
}

void ArrangeShareDock(TLandCardFrm& ACard)
{
    auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(ACard, QStringLiteral("ObjDolja_DockPanel"));
    if (!panel)
        return;
    const bool share = T_ObjDoljaFrm::FormAvailable(ACard, QStringLiteral("ObjDolja"));
    panel->setVisible(share);
    if (auto* site = ui::EnclosingDockSite(panel))
        site->setVisible(share || ui::FormDockPanels(ACard).size() > 1);
}

void InstallKNumCommands(TLandCardFrm& ACard)
{
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(ACard.KNumDBEdit), static_cast<ui::TOrmelDataEditor*>(ACard.KvartalDBLEdit)}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        const bool kvartal = e == ACard.KvartalDBLEdit;
        QObject::connect(e, &QWidget::customContextMenuRequested, &ACard, [&ACard, e, kvartal](const QPoint& APos) {
            QMenu m;
            QObject::connect(m.addAction(QStringLiteral("Копировать")), &QAction::triggered, &ACard, [&ACard] {
                QApplication::clipboard()->setText(
                    CopyKNumText(FieldText(ACard, "Area"), KvartalName(ACard), FieldText(ACard, "KNum")));
            });
            QAction* paste = m.addAction(QStringLiteral("Вставить"));
            paste->setEnabled(ACard.IsEditMode() && ACard.KvartalDBLEdit->isEnabled() && !ACard.KvartalDBLEdit->ReadOnly());
            QObject::connect(paste, &QAction::triggered, &ACard, [&ACard, kvartal] { PasteKNum(ACard, kvartal); });
            m.exec(e->mapToGlobal(APos));
        });
    }
}

} // namespace ormel::client::objects
