#pragma once
// The document-info transform (filled in by the document-info work).
