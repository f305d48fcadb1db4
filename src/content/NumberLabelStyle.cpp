#include "content/NumberLabelStyle.h"

#include "board/Cell.h"
#include "content/Art.h"
#include "platform/engine/Rendering.h"

void NumberLabelStyle::LateUpdate()
{
    const Cell* cell = gameObject()->GetComponentInParent<Cell>();
    auto* label = gameObject()->GetComponent<TextLabel>();
    if (!cell || !label || cell->WholeNumber() == m_styledNumber)
        return;
    m_styledNumber = cell->WholeNumber();
    if (m_styledNumber > 0)
        label->color = Art::NumberTextColor(m_styledNumber);
}
