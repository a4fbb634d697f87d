// Enabling or disabling a group of controls at once.
#pragma once
class QWidget;

// The container and every widget directly inside it.
void EnableGroup(QWidget* group, bool enabled);
