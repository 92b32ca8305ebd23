#pragma once

#include <string>

namespace setkeeper {

// The new-set values the wizards share with the main window.
struct TNewSetValues {
    std::string databaseName = "zw0010";  // the typed name with 指定数据库名
    bool automaticName = true;            // 自动生成数据库名
    int sizeMB = 30;
    bool limitSize = true;
    std::string dataFolder;  // 设备文件路径, as the server sees it
};

}  // namespace setkeeper
