#include "content/InterfaceContent.h"

#include "content/InterfaceParts.h"
#include "content/WidgetBuilder.h"
#include "ui/UICanvasSafeArea.h"
#include "ui/UIManager.h"

void BuildInterfaceContent(Scene& scene)
{
    WidgetBuilder canvas = CanvasWidget(scene, "Canvas", 10);
    // Laid out for 1080 x 1920 and shrunk to fit whole: on a narrow phone, a tablet or a landscape
    // window every control stays on screen, at one size across both directions.
    canvas.Get<Canvas>()->screenMatchMode = eScreenMatchMode::Shrink;
    // Wired while asleep, woken at the end: the components find their fields set when they wake.
    canvas.Active(false);
    auto* ui = canvas.Add<UIManager>();
    canvas.Add<UICanvasSafeArea>();

    BuildHud(canvas, *ui);
    BuildOverlays(canvas, *ui);
    BuildDialogs(canvas, *ui);
    canvas.Active(true);

    BuildDebugCanvas(scene);
}
