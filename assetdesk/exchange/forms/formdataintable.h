#pragma once

#include <string>

#include "assetdesk/exchange/transfer/qvdtransfer.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::exchange {

// "数据引入": the import of one table file. The whole file is read and checked against the
// account set (its table, columns, values and company) before anything changes; the company's
// rows of the table are then replaced by the file's in one transaction.
class TFormdataINTable : public vcl::TForm {
public:
    TFormdataINTable(vcl::TComponent* owner, const TTransferSession& session, std::string table,
                     std::string path);

    vcl::TLabel* LabelName = nullptr;
    vcl::TLabel* LabelNum = nullptr;
    vcl::TGroupBox* GroupBoxDone = nullptr;  // 完成
    vcl::TLabel* LabelSer = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    vcl::TButton* Button1 = nullptr;  // 终止
    vcl::TButton* Button2 = nullptr;  // 返回
    vcl::TButton* Button3 = nullptr;  // 开始

    // True when the run is to end with this table ("终止", or No to a scheme that does not fit).
    bool Abort() const { return abort_; }
    void ImportTable();

private:
    void FormShow();
    int CountTableRows() const;
    bool SchemeFitsOrGoOn(const TQvdFile& file);

    TTransferSession session_;
    std::string table_;
    std::string path_;
    bool abort_ = false;
};

// The number of row lines of a table file: the lines between its field-name line and its end
// line (0 for a file without them).
int CountQvdRows(const std::string& path);

}  // namespace assetdesk::exchange
