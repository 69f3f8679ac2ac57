#pragma once
// The run dialogs of the capital-repair block besides the accrual runs: the fixing of a period for the
// operator's export, the distribution of the payment journal's documents onto the premises and their
// return, and the inclusion into (exclusion from) the programme.
#include "client/forms/DialogDecl.h"
#include "core/Variant.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// The end-date rule of a fixing: empty when the date may end the period.
QString krFixEndDateError(bool AFirstFixing, const QDate& ABegin, const QDate& AEnd);
// The begin a later fixing proposes after the last one.
QDate krFixNextBegin(const QDate& ALast);

class TkrAutoFixFrm : public forms::TDialogForm {
public:
    explicit TkrAutoFixFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;

    // The operator rule: the mode, the proposed dates and the editors' states.
    void OperatorChanged();
    QDate EndDate() const;
    void SetEndDate(const QDate& ADate);
    QString StartError() const;

    int Reestr = 0, krFixOper_ID = 0;
    bool StartFlag = false, FirstMode = false;
    QLabel *UserLabel = nullptr, *ReestrLabel = nullptr, *ModeLabel = nullptr, *BegLabel = nullptr, *EndLabel = nullptr;
    QComboBox* OperCB = nullptr;
    QDateEdit *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QLineEdit* PrimEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

// The distribution onto the premises (or, as AReturn, the return into the journal) of the current
// payment document or of all of them.
class TkrAutoPlatObjFrm : public forms::TDialogForm {
public:
    explicit TkrAutoPlatObjFrm(QWidget* AParent = nullptr, bool AReturn = false);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;
    // The document the run is for: 0 for all, -1 when the current one cannot be told.
    int DocumentID() const;
    void CurrentToggled(bool AOn);

    const bool ForReturn;
    int Reestr = 0, krPlatOper_ID = 0;
    db::TDataSet* Journal = nullptr;
    QLabel *UserLabel = nullptr, *ReestrLabel = nullptr, *SummaLabel = nullptr, *OSummaLabel = nullptr, *NumLabel = nullptr,
           *DatLabel = nullptr, *DocPrimLabel = nullptr;
    QComboBox* OperCB = nullptr;
    QCheckBox *CurrentCB = nullptr, *ShowProtocolCB = nullptr;
    QGroupBox* DocPanel = nullptr;
    QLineEdit* PrimEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

class TkrAutoReturnPlatFrm : public TkrAutoPlatObjFrm {
public:
    explicit TkrAutoReturnPlatFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
};

class TkrAutoIncObjFrm : public forms::TDialogForm {
public:
    explicit TkrAutoIncObjFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    // AFlag: the exclusion mode.
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;

    int Reestr = 0, krPlatOper_ID = 0;
    bool DelMode = false;
    QLabel *UserLabel = nullptr, *ReestrLabel = nullptr;
    QComboBox* OperCB = nullptr;
    QLineEdit* PrimEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

} // namespace ormel::client::payments
