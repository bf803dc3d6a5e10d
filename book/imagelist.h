#pragma once

// A list of decoded pictures of one nominal size; Tag counts what its owner
// wants counted (the book: item sponsor pictures loaded since the last load).

#include <QImage>
#include <QList>

class ImageList {
public:
    ImageList(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

    int Count() const { return int(m_images.size()); }
    const QImage &Image(int index) const { return m_images.at(index); }
    void Add(const QImage &image) { m_images.append(image); }
    void Clear() { m_images.clear(); }

    int Tag = 0;

private:
    int m_width, m_height;
    QList<QImage> m_images;
};
