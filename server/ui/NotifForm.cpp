#include "server/ui/NotifForm.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ormel::server {

namespace {

constexpr int kMaxTextLength = 255;

const QString kTechWorkText = QStringLiteral(
    "В связи с проведением технических работ на сервере, Вам необходимо сохранить все не сохраненные изменения и "
    "завершить работу программы. Приносим извинения за доставленные неудобства.");

// A one-line text of at most 255 characters: Enter does not break the line.
class TMessageMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
            return;
        if (!AEvent->text().isEmpty() && AEvent->text().at(0).isPrint() && toPlainText().size() >= kMaxTextLength
            && !textCursor().hasSelection())
            return;
        QPlainTextEdit::keyPressEvent(AEvent);
    }
};

} // namespace

TNotifForm::TNotifForm(TNotificationCenter& ACenter, QWidget* AParent)
    : QDialog(AParent, Qt::Tool)
    , FCenter(ACenter)
{
    setWindowTitle(QStringLiteral("Оповещения"));
    setModal(true);
    ShowInfo = [this](const QString& AText) { QMessageBox::information(this, windowTitle(), AText); };
    ShowError = [this](const QString& AText) { QMessageBox::critical(this, windowTitle(), AText); };

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Оповещение пользователей"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* hint = new QLabel(
        QStringLiteral("Рассылка различных оповещений пользователям, подключенным к центру уведомлений текущего сервера. "),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    layout->addWidget(new QLabel(QStringLiteral("Тип оповещения:"), this));
    cbMessageType = new QComboBox(this);
    cbMessageType->addItems(
        {QStringLiteral("Простое сообщение"), QStringLiteral("Уведомление о начале технических работ на сервере")});
    layout->addWidget(cbMessageType);
    layout->addWidget(new QLabel(QStringLiteral("Текст:"), this));
    cxMemo1 = new TMessageMemo(this);
    cxMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(cxMemo1, 1);

    PanelEscapeTime = new QWidget(this);
    auto* escape = new QHBoxLayout(PanelEscapeTime);
    escape->setContentsMargins(0, 0, 0, 0);
    escape->addWidget(new QLabel(QStringLiteral("Автоматически завершить работу через"), PanelEscapeTime));
    cxSpinEdit1 = new QSpinBox(PanelEscapeTime);
    cxSpinEdit1->setRange(1, 30);
    cxSpinEdit1->setValue(5);
    escape->addWidget(cxSpinEdit1);
    escape->addWidget(new QLabel(QStringLiteral("мин."), PanelEscapeTime));
    escape->addStretch(1);
    PanelEscapeTime->hide();
    layout->addWidget(PanelEscapeTime);

    auto* buttons = new QHBoxLayout;
    RefreshBtn = new QPushButton(QStringLiteral("Обновить"), this);
    RefreshBtn->hide();
    SendBtn = new QPushButton(QStringLiteral("Отправить"), this);
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addWidget(RefreshBtn);
    buttons->addStretch(1);
    buttons->addWidget(SendBtn);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(cbMessageType, &QComboBox::currentIndexChanged, this, [this] { cbMessageTypePropertiesChange(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    // the button had no action; it shows the centre's state again, as the name promises
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshFromCenter(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    // A start or stop from a client's administrator shows here too, whichever type the window shows:
    // a start turns it to the maintenance with that text and those minutes. Queued to the window's
    // thread, which may itself be the one that sent.
    TNotificationCenter::TAttentionListener l;
    l.Started = [this](const QString& AMessageText, int32_t AEscapeTime) {
        QMetaObject::invokeMethod(
            this, [this, AMessageText, AEscapeTime] { AttentionStarted(AMessageText, AEscapeTime); }, Qt::QueuedConnection);
    };
    l.Stopped = [this] {
        QMetaObject::invokeMethod(
            this, [this] { RefreshFromCenter(); }, Qt::QueuedConnection);
    };
    FListener = FCenter.AddAttentionListener(std::move(l));

    resize(482, 317);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    bool active = false;
    TDateTime started;
    int32_t minutes = 0;
    FCenter.GetTechWorkInfo(active, started, minutes);
    if (active)
        cbMessageType->setCurrentIndex(1); // runs the type change
}

TNotifForm::~TNotifForm()
{
    FCenter.RemoveAttentionListener(FListener);
}

QString TNotifForm::OneLine(const QString& AText)
{
    QString t = AText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString TNotifForm::Countdown(int ASeconds)
{
    const auto two = [](int v) { return v < 10 ? QLatin1Char('0') + QString::number(v) : QString::number(v); };
    return two(ASeconds / 60) + QLatin1Char(':') + two(ASeconds % 60);
}

void TNotifForm::SetMode(int AMode, const QString& ACaption)
{
    Mode = AMode;
    // a plain message is sent whatever the maintenance's state
    SendBtn->setText(cbMessageType->currentIndex() == 1 ? ACaption : QStringLiteral("Отправить"));
}

void TNotifForm::AttentionStarted(const QString& AMessageText, int32_t AEscapeTime)
{
    if (cbMessageType->currentIndex() != 1)
        cbMessageType->setCurrentIndex(1); // runs the type change
    cxMemo1->setPlainText(AMessageText);
    if (AEscapeTime >= cxSpinEdit1->minimum() && AEscapeTime <= cxSpinEdit1->maximum())
        cxSpinEdit1->setValue(AEscapeTime);
    RefreshFromCenter();
}

void TNotifForm::cbMessageTypePropertiesChange()
{
    const bool techWork = cbMessageType->currentIndex() == 1;
    if (techWork) {
        RefreshFromCenter();
        if (cxMemo1->toPlainText().isEmpty())
            cxMemo1->setPlainText(kTechWorkText);
    } else {
        Timer1.stop();
        SendBtn->setText(QStringLiteral("Отправить"));
    }
    PanelEscapeTime->setVisible(techWork);
    RefreshBtn->setVisible(techWork);
}

void TNotifForm::RefreshFromCenter()
{
    bool active = false;
    TDateTime started;
    int32_t minutes = 0;
    FCenter.GetTechWorkInfo(active, started, minutes);
    if (!active) {
        Timer1.stop();
        SetMode(mdAnnounce, QStringLiteral("Уведомить"));
        return;
    }
    EscapeTimeSecs = FCenter.GetEscapeTimeLeft();
    if (EscapeTimeSecs <= 0) {
        Timer1.stop();
        SetMode(mdAllow, QStringLiteral("Разрешить работу"));
        return;
    }
    SetMode(mdWithdraw, QStringLiteral(" (") + Countdown(EscapeTimeSecs) + QStringLiteral(") Отозвать"));
    Timer1.start();
}

void TNotifForm::StatusAttentStart()
{
    EscapeTimeSecs = FCenter.GetEscapeTimeLeft();
    Timer1.start();
    SetMode(mdWithdraw, QStringLiteral("Отозвать"));
}

void TNotifForm::StatusAttentStop(bool AWithMsg)
{
    Timer1.stop();
    if (AWithMsg)
        ShowInfo(QStringLiteral("Уведомление отозвано!"));
    SetMode(mdAnnounce, QStringLiteral("Уведомить"));
}

void TNotifForm::SendBtnClick()
{
    SendBtn->setEnabled(false);
    cbMessageType->setEnabled(false);
    const QString text = OneLine(cxMemo1->toPlainText());
    try {
        SendBtn->setText(QStringLiteral("Выполнение..."));
        if (cbMessageType->currentIndex() == 0) {
            FCenter.SendSimpleMessage(text);
            SendBtn->setText(QStringLiteral("Отправить"));
        } else if (Mode == mdAnnounce) {
            FCenter.SendStartAttention(text, cxSpinEdit1->value());
            StatusAttentStart();
        } else if (Mode == mdWithdraw) {
            FCenter.SendStopAttention();
            StatusAttentStop(true);
        } else {
            FCenter.SendStopAttention();
            ShowInfo(QStringLiteral("Работа в программе разблокирована!"));
            SetMode(mdAnnounce, QStringLiteral("Уведомить"));
        }
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    SendBtn->setEnabled(true);
    cbMessageType->setEnabled(true);
}

void TNotifForm::Timer1Timer()
{
    if (!RefreshBtn->isHidden())
        SendBtn->setText(QLatin1Char('(') + Countdown(EscapeTimeSecs) + QStringLiteral(") Отозвать"));
    --EscapeTimeSecs;
    if (EscapeTimeSecs <= 0)
        Timer1.stop();
    if (!Timer1.isActive()) {
        Mode = mdAllow;
        if (!RefreshBtn->isHidden())
            SendBtn->setText(QStringLiteral("Разрешить работу"));
    }
}

} // namespace ormel::server
