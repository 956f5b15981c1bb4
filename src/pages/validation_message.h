// The message box of a failed check, of the kind the check asks for, in the interface language.
#pragma once

#include "requests/validation_checks.h"

class QWidget;

void ShowValidationFailure(QWidget* parent, const ValidationFailure& failure);
