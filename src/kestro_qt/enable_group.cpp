/*
 * Sets the enabled state of a container and its direct child widgets.
 */
#include "kestro_qt/enable_group.h"

#include <QWidget>

void EnableGroup(QWidget* group, bool enabled) {
  if (!group) return;
  group->setEnabled(enabled);
  for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(enabled);
}
