#pragma once

// The data archives that an update leaves in the folder "update" of the
// data folder.

#include <QByteArray>

// Applies the data archive Name ("Prezzari", "Loghi") when it is there:
// unpacks it and moves its files to the places its copy list names.
void UnzipFile(const QByteArray &name);

// Starts the updater, without waiting, when the program closes after an
// update was accepted.
void AggiornamentoApp();
