/*
 * Maps each stage of a module's creation to the progress line shown for it; the texts are
 * literals, so the returned pointers stay valid for the whole run.
 */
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
        case ModuleStage::Rules:
            return "正在创建数据规则和缺省值 ...";
        case ModuleStage::Views:
            return "正在创建视图 ...";
        case ModuleStage::InitialData:
            return "系统正在创建初始化数据 ...";
    }
    // Reached only by a value outside the cases above; the caller then shows an empty line instead
    // of handling a null pointer.
    return "";
}

}  // namespace setkeeper
