#pragma once

#include "screens/common/picturefilechooser.h"

namespace app {

// The real dialog: "ファイルを開く", bitmap files first, only existing files.
class DialogPictureChooser final : public screens::PictureFileChooser
{
public:
    QString choosePicture(QWidget *parent) override;
};

} // namespace app
