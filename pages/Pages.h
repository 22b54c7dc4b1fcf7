// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PageDescription.h"
#include "PageStyles.h"

extern const PageDesc searchPage;
extern const PageDesc sendingPage;
extern const PageDesc copyingPage;
extern const PageDesc contactPage;
