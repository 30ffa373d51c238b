  // Translates into a caller's buffer, then prints a formatted record.
  t->Translate(buffer, sizeof buffer, "Farewell", "Bye");
  t->ButtonTranslate(buffer, sizeof buffer, "Help");
  // The adjacent literals join into one key, "MissingText".
  std::puts(CRyXlate::Format(record, "Missing"
                                     "Text"));
