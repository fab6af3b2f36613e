// The removal road's interactive branch: the rights and on-memory checks, the
// consolidation of the product records and the removal dialog. Returns the run's result.
#pragma once

int RunRemovalDialog();
