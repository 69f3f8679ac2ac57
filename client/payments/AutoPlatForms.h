#pragma once
// The parameter dialogs of the automatic payment runs: distribution by subject, distribution by
// contract (optionally for the current document, one subject, in proportion to the accruals) and the
// return of distributions to the journal. "Пуск" checks the choices, runs the service layer's driver
// once and keeps the operation the run made.
#include "client/forms/DialogDecl.h"
#include "client/services/money/PaymentRuns.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// The import-operation part the three dialogs share: the box, the operation ID and what it shows.
class TPlatOperChooser {
public:
    // The box and the operation's row of a dialog's chooser, in a form layout.
    template <typename TForm> static std::vector<forms::TNode> Rows(TPlatOperChooser TForm::*AChooser, const QString& ABoxCaption)
    {
        using namespace forms;
        using C = TPlatOperChooser;
        return {
            Button(PartMember<QCheckBox>(AChooser, &C::PlatOperCB, "PlatOperCB"), ABoxCaption),
            Row(QStringLiteral("Операция"),
                {
                    Custom(PartMember<QLineEdit>(AChooser, &C::PlatOperIDEdit, "PlatOperIDEdit")),
                    Button(PartMember<QPushButton>(AChooser, &C::PlatOperBtn, "PlatOperBtn"), QStringLiteral("...")),
                    Custom(PartMember<QLabel>(AChooser, &C::PlatOperInfo, "PlatOperInfo")).WithStretch(1),
                }),
        };
    }
    // After the build: the chooser's list filter and its widgets' handlers.
    void SetUp(const QString& AFilterForChoose);
    void SetOper(int AOperID);
    // The checked operation (0 without the box); false when the box is on and the ID is no positive number.
    bool Oper(int& AOperID) const;
    void Refresh();
    QCheckBox* PlatOperCB = nullptr;
    QLineEdit* PlatOperIDEdit = nullptr;
    QPushButton* PlatOperBtn = nullptr;
    QLabel* PlatOperInfo = nullptr;
    QString ChooseFilter;
};

class TUAutoPlatSubjFrm : public forms::TDialogForm {
public:
    explicit TUAutoPlatSubjFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;
    QString StartError() const;

    int Reestr = 0, PlatOper_ID = 0;
    services::TRunCounters Counters;
    TPlatOperChooser Oper;
    QLineEdit* PrimEdit = nullptr;
    QCheckBox* ProtocolCB = nullptr;

protected:
    bool OkBtnClick() override;
};

class TUAutoPlatDogFrm : public forms::TDialogForm {
public:
    explicit TUAutoPlatDogFrm(QWidget* AParent = nullptr);
    ~TUAutoPlatDogFrm() override;
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;
    // The checks of "Пуск"; empty when the run may start, with the document and subject it covers.
    QString StartError(int& AppID, int& ASubjID, int& AOperID) const;

    int Reestr = 0, PlatOper_ID = 0;
    db::TDataSet* ppJournalCDS = nullptr;
    services::TRunCounters Counters;
    TPlatOperChooser Oper;
    QCheckBox *ppCB = nullptr, *SubjCB = nullptr, *WithOKATOCB = nullptr, *WithPropModeCB = nullptr, *ProtocolCB = nullptr;
    QWidget *ppPanel = nullptr, *SubjPanel = nullptr, *ImportPanel = nullptr;
    QLabel* ppInfo = nullptr;
    QLineEdit *SubjIDEdit = nullptr, *SubjNameEdit = nullptr, *SubjINNEdit = nullptr, *PrimEdit = nullptr;
    QPushButton* SubjBtn = nullptr;

protected:
    bool OkBtnClick() override;

private:
    void ShowDocument();
};

class TUAutoReturnPlatFrm : public forms::TDialogForm {
public:
    explicit TUAutoReturnPlatFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;
    QString StartError(int& AppID, int& AOperID) const;

    int Reestr = 0, PlatOper_ID = 0;
    bool Done = false;
    db::TDataSet* ppJournalCDS = nullptr;
    services::TRunCounters Counters;
    TPlatOperChooser Oper;
    QCheckBox *ppCB = nullptr, *ProtocolCB = nullptr;
    QLineEdit* PrimEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

} // namespace ormel::client::payments
