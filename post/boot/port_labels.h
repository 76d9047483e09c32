#pragma once

// Hook: adds the drive's port and model to the name of every option that boots a partition.
void LabelBootOptionPorts();
