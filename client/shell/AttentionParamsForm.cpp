/*
 * Lets the administrator send a plain message or announce, follow and withdraw maintenance, with
 * one button whose action depends on the chosen message type and on State. The server holds the
 * truth about a running announcement: GetActiveAttentionSession asks it and sets State, the
 * caption and the countdown. Between such calls Timer1 drives Tick, which counts EscapeTimeSecs
 * down locally and moves to the unlock state at the end. ConnectBtnClick makes the server call
 * that belongs to the current state. The grid of connected users is read again when the window is
 * shown and on refresh.
 */
#include "client/shell/AttentionParamsForm.h"

#include "client/forms/FormDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "client/startup/DM.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

namespace ormel::client {

namespace {

TAttentionParamsForm* GForm = nullptr;

const char* const kMaintenanceText
    = "В связи с проведением технических работ на сервере Вам необходимо сохранить все несохраненные изменения и завершить "
      "работу программы. Приносим извинения за доставленные неудобства.";

} // namespace

void TAttentionParamsForm::RefreshUserLogs()
{
    // Without the services there is no data set to read, and the grid stays as it is.
    if (!services::HasServices())
        return;
    db::TDataSet& logs = services::Services().DataSets().ClientDataSet(QStringLiteral("UserLogsCDS"));
    // An open log is closed first so that Open reads the rows again instead of keeping the earlier
    // ones.
    if (logs.Active())
        logs.Close();
    logs.Open();
    const std::pair<const char*, const char*> captions[] = {{"UserName", "Пользователь"}, {"LocalComputerName", "Имя компьютера"},
        {"LocalIP", "IP-адрес"}, {"id", "Код сообщения"}, {"IsRecieved", "Получено"}};
    // Captions go only to fields the log really has; a missing one is passed over.
    for (const auto& [field, caption] : captions)
        if (db::TField* f = logs.FindField(QString::fromLatin1(field)))
            f->SetDisplayLabel(QString::fromUtf8(caption));
    ui::TOrmelGridDBTableView& view = *UsersGrid->ActiveView();
    if (view.DataSet() != &logs)
        view.SetDataSet(&logs);
    // in the window's order; the message code and the copies stay out of sight
    QHeaderView& header = *view.header();
    // The next free visual position, advanced only for a column that exists: without LocalIP,
    // IsRecieved moves up to position 2. moveSection takes visual positions, so the logical column
    // goes through visualIndex first.
    int at = 0;
    for (const char* field : {"UserName", "LocalComputerName", "LocalIP", "IsRecieved"})
        if (const int c = view.Model().ColumnOfField(QString::fromLatin1(field)); c >= 0)
            header.moveSection(header.visualIndex(c), at++);
    for (const char* field : {"id", "NumCopies"})
        if (const int c = view.Model().ColumnOfField(QString::fromLatin1(field)); c >= 0)
            header.setSectionHidden(c, true);
    logs.First();
}

void TAttentionParamsForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    try {
        // Caught here because an exception must not travel through Qt's event delivery; the window
        // still opens, with the error shown.
        RefreshUserLogs();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

QString AttentionTimeText(int ASeconds)
{
    // Both parts are padded to two digits: 125 gives "02:05". Minutes are not folded into hours,
    // so 6000 gives "100:00".
    return QStringLiteral("%1:%2").arg(ASeconds / 60, 2, 10, QLatin1Char('0')).arg(ASeconds % 60, 2, 10, QLatin1Char('0'));
}

TAttentionParamsForm* AttentionParamsForm()
{
    return GForm;
}

TAttentionParamsForm::TAttentionParamsForm(TDM& ADM, QWidget* AOwner)
    : QDialog(AOwner)
    , FDM(ADM)
{
    GForm = this;
    setObjectName(QStringLiteral("AttentionParamsForm"));
    setWindowTitle(QStringLiteral("Настройка окна оповещения"));
    ShowMessage = [](const QString& t) { ui::ShowPlainMessage(t); };
    using namespace forms;
    using Self = TAttentionParamsForm;
    // Static, so the description is made once and serves later windows too; Build then creates the
    // widgets of this one, and the lines after it rely on them.
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Label(QStringLiteral("Тип оповещения:")),
            Custom(ORMEL_MEMBER(cbMessageType)),
            Label(QStringLiteral("Текст сообщения (переносы строк не поддерживаются):")),
            Custom(ORMEL_MEMBER(cxMemo1)).WithStretch(1),
            Panel(ORMEL_MEMBER(PanelEscapeTime), TLayout::Horizontal,
                {
                    Label(QStringLiteral("Автоматически завершить работу через")),
                    Custom(ORMEL_MEMBER(cxSpinEdit1)),
                    Label(QStringLiteral("мин.")),
                    Stretch(),
                })
                .Tight(),
            // who is connected and who has the notice
            Custom(ORMEL_MEMBER(UsersGrid)).WithStretch(2),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ConnectBtn), QStringLiteral("Отправить")),
                    Button(ORMEL_MEMBER(LMDButton2), QStringLiteral("Обновить")),
                    Stretch(),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть")),
                })
                .Tight(),
        });
    Build(*this, kLayout, this);
    // Filled before the signal is connected, so adding the items does not run MessageTypeChanged.
    // The order matters: index 1 is tested elsewhere as the maintenance type.
    cbMessageType->addItems(
        {QStringLiteral("Простое сообщение"), QStringLiteral("Уведомление о начале технических работ на сервере")});
    cxSpinEdit1->setRange(1, 30);
    cxSpinEdit1->setValue(5);
    UsersGrid->ActiveView()->setItemDelegate(new services::TPlusCellDelegate(UsersGrid->ActiveView()));
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });
    connect(cbMessageType, &QComboBox::currentIndexChanged, this, [this] { MessageTypeChanged(); });
    connect(ConnectBtn, &QPushButton::clicked, this, [this] {
        try {
            ConnectBtnClick();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    connect(LMDButton2, &QPushButton::clicked, this, [this] {
        RefreshUserLogs();
        GetActiveAttentionSession();
    });
    // line breaks are not sent: they go as the user types them
    connect(cxMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // Typed or pasted breaks are dropped without a blank in their place, so "a", break, "b"
        // becomes "ab".
        const QString t = cxMemo1->toPlainText();
        if (!t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
            return;
        QString one = t;
        one.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // setPlainText would emit textChanged and enter this handler again. It also puts the
        // cursor at the start, hence the move to the end.
        const QSignalBlocker block(cxMemo1);
        cxMemo1->setPlainText(one);
        cxMemo1->moveCursor(QTextCursor::End);
    });

    // Run by hand once, since the first entry was selected before the connection existed; it sets
    // the caption and hides the maintenance controls.
    MessageTypeChanged();
    Variant active, startedOn, escapeTime, escapeTimeLeft;
    try {
        FDM.GetDMAppServer().Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escapeTime, escapeTimeLeft);
    } catch (const std::exception&) {
    }
    // Changing the index runs MessageTypeChanged through the connection above, which loads the
    // remaining time and the button's state.
    if (active.AsBoolean())
        cbMessageType->setCurrentIndex(1);
}

TAttentionParamsForm::~TAttentionParamsForm()
{
    if (GForm == this)
        GForm = nullptr;
}

// Keeps the action and its caption together: a click is decided by State, not by the text on the
// button.
void TAttentionParamsForm::SetState(int AState, const QString& ACaption)
{
    State = AState;
    ConnectBtn->setText(ACaption);
}

// Three outcomes: active with time left gives withdrawal and a running countdown, active without
// time left gives unlocking, not active gives a new announcement. With 125 seconds left the
// caption is " (02:05) Отозвать".
void TAttentionParamsForm::GetActiveAttentionSession()
{
    Variant active, startedOn, escapeTime, escapeTimeLeft;
    FDM.GetDMAppServer().Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escapeTime, escapeTimeLeft);
    // A null remainder counts as 0, so an active session without a time falls into the unlock
    // case.
    const int left = escapeTimeLeft.IsNull() ? 0 : escapeTimeLeft.AsInteger();
    if (active.AsBoolean() && left > 0) {
        EscapeTimeSecs = left;
        SetState(stWithdraw, QStringLiteral(" (") + AttentionTimeText(left) + QStringLiteral(") Отозвать"));
        Timer1->start();
    } else if (active.AsBoolean()) {
        SetState(stUnlock, QStringLiteral("Разрешить работу"));
    } else {
        Timer1->stop();
        SetState(stAnnounce, QStringLiteral("Уведомить"));
    }
}

void TAttentionParamsForm::MessageTypeChanged()
{
    const bool maintenance = cbMessageType->currentIndex() == 1;
    if (maintenance) {
        try {
            GetActiveAttentionSession();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
        // The standard text goes only into an empty memo; a text already typed is kept.
        if (cxMemo1->toPlainText().isEmpty())
            cxMemo1->setPlainText(QString::fromUtf8(kMaintenanceText));
    } else {
        // The countdown may stop here, because choosing maintenance again asks the server for the
        // time left.
        Timer1->stop();
        SetState(stAnnounce, QStringLiteral("Отправить"));
    }
    PanelEscapeTime->setVisible(maintenance);
    LMDButton2->setVisible(maintenance);
}

QString TAttentionParamsForm::CleanText() const
{
    // The pair "\r\n" is replaced before the single characters, so it makes one blank and not two.
    QString t = cxMemo1->toPlainText();
    t.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One pass halves a run of blanks, so it repeats: four become two, then one. Each pass
    // shortens the text, so the loop ends.
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    return t;
}

void TAttentionParamsForm::ConnectBtnClick()
{
    ConnectBtn->setEnabled(false);
    cbMessageType->setEnabled(false);
    // The destructor enables both controls again on every way out, including the early return and
    // an exception from a server call.
    struct TEnable {
        TAttentionParamsForm& F;
        ~TEnable()
        {
            F.ConnectBtn->setEnabled(true);
            F.cbMessageType->setEnabled(true);
        }
    } enable {*this};
    rpc::TAppServer& server = FDM.GetDMAppServer();
    if (cbMessageType->currentIndex() == 0) {
        ConnectBtn->setText(QStringLiteral("Выполнение..."));
        server.Call(QStringLiteral("GetNotificationCenterSendMessage"), CleanText());
        ConnectBtn->setText(QStringLiteral("Отправить"));
        return;
    }
    switch (State) {
    case stAnnounce: {
        ConnectBtn->setText(QStringLiteral("Выполнение..."));
        server.Call(QStringLiteral("GetNotificationCenterStartAttention"), CleanText(), int32_t(cxSpinEdit1->value()));
        Variant active, startedOn, escapeTime, escapeTimeLeft;
        server.Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escapeTime, escapeTimeLeft);
        // The seconds come from the server, not from the spin box. If it reports none, the count
        // starts at 0 and the first tick already leads to the unlock state.
        EscapeTimeSecs = escapeTimeLeft.IsNull() ? 0 : escapeTimeLeft.AsInteger();
        Timer1->start();
        SetState(stWithdraw, QStringLiteral("Отозвать"));
        break;
    }
    case stWithdraw:
        // Stopped before the call, so that a tick cannot switch State to stUnlock while the
        // withdrawal is under way.
        Timer1->stop();
        server.Call(QStringLiteral("GetNotificationCenterStopAttention"));
        ShowMessage(QStringLiteral("Уведомление отозвано!"));
        SetState(stAnnounce, QStringLiteral("Уведомить"));
        break;
    // The same server call as for withdrawal; here the time is already up, so it lets the users
    // work again.
    case stUnlock:
        server.Call(QStringLiteral("GetNotificationCenterStopAttention"));
        ShowMessage(QStringLiteral("Работа в программе разблокирована!"));
        SetState(stAnnounce, QStringLiteral("Уведомить"));
        break;
    }
}

// The value is shown before it is reduced: starting from 2, the ticks show 00:02 and 00:01, and
// the second one ends the countdown.
void TAttentionParamsForm::Tick()
{
    // The refresh button is visible only for maintenance, so it tells whose caption the button
    // carries. isVisibleTo asks about the button itself, even while the whole window is hidden.
    if (LMDButton2->isVisibleTo(this))
        ConnectBtn->setText(QStringLiteral("(") + AttentionTimeText(EscapeTimeSecs) + QStringLiteral(") Отозвать"));
    --EscapeTimeSecs;
    if (EscapeTimeSecs > 0)
        return;
    Timer1->stop();
    // State is set directly, and the caption only under the maintenance type, so a plain message's
    // button keeps its text.
    State = stUnlock;
    if (cbMessageType->currentIndex() == 1)
        ConnectBtn->setText(QStringLiteral("Разрешить работу"));
}

} // namespace ormel::client
