// Picture lists and picture file reading.
#include "appearance/picture_loader.h"

#include <QImageReader>

namespace appearance {

namespace {

    bool ValidList(int list) { return list >= 0 && list < PictureLoader::ListCount; }

    int BitsForDepth(int colourDepth) { return colourDepth >= 3 ? 8 : 4; }

} // namespace

QPixmap PictureLoader::Picture(int list, int number) const
{
    if (!HasPicture(list, number))
        return QPixmap();
    return lists[size_t(list)][size_t(number - 1)];
}

bool PictureLoader::HasPicture(int list, int number) const
{
    return ValidList(list) && number >= 1 && number <= int(lists[size_t(list)].size());
}

int PictureLoader::Count(int list) const { return ValidList(list) ? int(lists[size_t(list)].size()) : 0; }

void PictureLoader::Clear(int list)
{
    if (ValidList(list))
        lists[size_t(list)].clear();
}

void PictureLoader::ClearAll()
{
    for (auto& list : lists)
        list.clear();
}

bool PictureLoader::Add(int list, const QPixmap& picture)
{
    if (!ValidList(list) || int(lists[size_t(list)].size()) >= ListCapacity)
        return false;
    lists[size_t(list)].push_back(picture);
    return true;
}

QPixmap LoadPictureFile(const QString& path, int colourDepth)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const int wantedBits = BitsForDepth(colourDepth);
    QImage chosen;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        if (chosen.isNull() || (image.depth() == wantedBits && chosen.depth() != wantedBits))
            chosen = image;
    }
    return chosen.isNull() ? QPixmap() : QPixmap::fromImage(chosen);
}

} // namespace appearance
