#pragma once

// Measures the two city searches over the shipped area database, keystroke by keystroke, from
// the text change to the results table reloaded, `runs` times each, and prints the figures.
void benchCitySearch(int runs);
