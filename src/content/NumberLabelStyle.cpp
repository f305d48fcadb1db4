/*
 * Recolours the label only when the number of the Cell above it changes. The search repeats until
 * a cell is found, and numbers below 1 keep the previous colour.
 */
#include "content/NumberLabelStyle.h"

#include "board/Cell.h"
#include "content/Art.h"
#include "platform/engine/Rendering.h"

void NumberLabelStyle::LateUpdate()
{
    if (!m_cell)
        m_cell = gameObject()->GetComponentInParent<Cell>();
    const Cell* cell = m_cell.Get();
    if (!cell || cell->WholeNumber() == m_styledNumber)
        return;
    m_styledNumber = cell->WholeNumber();
    if (auto* label = gameObject()->GetComponent<TextLabel>(); label && m_styledNumber > 0)
        label->color = Art::NumberTextColor(m_styledNumber);
}
