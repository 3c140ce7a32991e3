// The Word engine's object model in one include: Application, Documents, Document, Range, Font,
// ParagraphFormat, Bookmarks, Fields, Paragraphs, PageSetup, Styles, Window, View, Selection and
// Find.
#pragma once

#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/document.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/find.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/page_setup.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/selection.h"
#include "office/word/object_model/style_objects.h"
#include "office/word/object_model/tables.h"
#include "platform/error.h"
