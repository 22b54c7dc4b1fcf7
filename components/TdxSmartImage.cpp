#include "TdxSmartImage.h"

TdxSmartImage::TdxSmartImage(const QString& path)
    : m_pixmap(path)
{ }
