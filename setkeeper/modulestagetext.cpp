#include "setkeeper/modulestagetext.h"

namespace setkeeper {

const char* ModuleStageText(ModuleStage stage) {
    switch (stage) {
        case ModuleStage::Tables:
            return "正在创建数据表 ...";
        case ModuleStage::Procedures:
            return "正在创建存储过程 ...";
        case ModuleStage::Presets:
            return "正在预置数据 ...";
        case ModuleStage::Settings:
            return "系统正在初始化账套设置 ...";
    }
    return "";
}

}  // namespace setkeeper
