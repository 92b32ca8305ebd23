#pragma once

#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/desk/deskhost.h"
#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace common {

inline constexpr const char* OperationLogCaption = "操作日志";

// "操作日志": the operation log of the account set (GL_CZRZ) as a grid, filtered by combined
// conditions, refreshed, printed, and the rows it shows deleted. Deleting needs the right of
// operator management, not the right to look; the rows of functions still open at another
// station are kept, so that their end is written when they close.
class TFormCZRZ : public vcl::TForm {
public:
    TFormCZRZ(vcl::TComponent* owner, const TDeskHost& host);
    ~TFormCZRZ() override;

    TTHDBGrid* THDBGridCZRZ = nullptr;
    TTHFilter* THFilterCZRZ = nullptr;
    TFormPrint* FormPrintCZRZ = nullptr;
    data::TClientDataSet ClientDataSetCZRZ;

    vcl::TButton* SpeedItemPrint = nullptr;    // 打印
    vcl::TButton* SpeedItemPreview = nullptr;  // 预览
    vcl::TButton* SpeedItemFilter = nullptr;   // 筛选
    vcl::TButton* SpeedItemRestore = nullptr;  // 恢复
    vcl::TButton* SpeedItemRefresh = nullptr;  // 刷新
    vcl::TButton* SpeedItemDelete = nullptr;   // 删除
    vcl::TButton* SpeedItemHelp = nullptr;     // 帮助
    vcl::TButton* SpeedItemExit = nullptr;     // 退出

    vcl::TMainMenu* MainMenuCZRZ = nullptr;
    vcl::TMenuItem* MPrint = nullptr;
    vcl::TMenuItem* MPreview = nullptr;
    vcl::TMenuItem* MFilter = nullptr;
    vcl::TMenuItem* MRestore = nullptr;
    vcl::TMenuItem* MRefresh = nullptr;
    vcl::TMenuItem* MDelete = nullptr;
    vcl::TMenuItem* MExit = nullptr;

    void RefreshClick();
    // Sets a filter as the filter dialog would hand it over.
    void ApplyFilter(const std::string& condition);
    void RestoreClick();
    // Deletes the rows shown; the menu's command asks one question more.
    void DeleteClick(bool fromMenu);
    void PrintLog(bool preview, bool fromMenu);

private:
    void BuildCommands();

    TDeskHost host_;
    data::TDataSource source_;
    int logRow_ = 0;
};

// The menu command: refuses without the right to look, brings an open viewer forward, or
// opens one.
void OpenOperationLog();

}  // namespace common
