#include "pagegrid.h"

PageGrid::PageGrid(QWidget *parent) : QWidget(parent)
{
    m_rows.resize(1);
    m_colVisible.fill(true);
    m_colVisible[0] = false;
    m_colVisible[1] = false;
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(false);
}

void PageGrid::SetRowCount(int count)
{
    m_rows.resize(std::max(1, count));
}
